#include "text_dialog.h"

#include <string_view>
#include <vector>

#include "messages.h"

namespace renzoku::win32 {
namespace {

// A dialog template is a run of WORDs: the dialog's header, then one item after another,
// each starting on a DWORD boundary. Lengths are in dialog units, which the system scales
// with the dialog's font and the display's dpi.
class DialogTemplate {
 public:
  DialogTemplate(std::u16string_view caption, short width, short height, WORD items) {
    Dwords(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
    words_.push_back(items);
    Words({0, 0, static_cast<WORD>(width), static_cast<WORD>(height)});
    Words({0, 0});  // no menu, the standard class
    Text(caption);
    words_.push_back(8);  // points
    Text(u"MS Shell Dlg");
  }

  // `atom` is the predefined class: 0x0080 button, 0x0081 edit, 0x0082 static.
  void Item(WORD atom, DWORD style, short x, short y, short width, short height, WORD id,
            std::u16string_view text) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    Dwords(style | WS_CHILD | WS_VISIBLE, 0);
    Words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(width),
           static_cast<WORD>(height), id, 0xFFFF, atom});
    Text(text);
    words_.push_back(0);  // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Words(std::initializer_list<WORD> words) { words_.insert(words_.end(), words); }
  void Dwords(DWORD style, DWORD extended_style) {
    Words({LOWORD(style), HIWORD(style), LOWORD(extended_style), HIWORD(extended_style)});
  }
  void Text(std::u16string_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  // Its memory comes from operator new: DWORD-aligned, as the template must be.
  std::vector<WORD> words_;
};

struct Exchange {
  const std::u16string* current;
  std::u16string answer;
};

std::u16string TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return std::u16string(text.begin(), text.end());
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const auto* exchange = reinterpret_cast<const Exchange*>(lparam);
      const HWND box = GetDlgItem(dialog, kTextDialogBox);
      SetWindowTextW(box, reinterpret_cast<const wchar_t*>(exchange->current->c_str()));
      SendMessageW(box, EM_SETSEL, 0, -1);
      SetFocus(box);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        auto* exchange = reinterpret_cast<Exchange*>(GetWindowLongPtrW(dialog, DWLP_USER));
        exchange->answer = TextOf(GetDlgItem(dialog, kTextDialogBox));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::u16string> AskText(HWND owner, const std::u16string& caption,
                                      const std::u16string& prompt, const std::u16string& current) {
  constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
  DialogTemplate dialog(caption, 240, 66, 4);
  // Room for two lines of prompt.
  dialog.Item(kStatic, SS_LEFT, 7, 7, 226, 18, 0xFFFF, prompt);
  dialog.Item(kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 27, 226, 13, kTextDialogBox, u"");
  dialog.Item(kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 46, 50, 14, IDOK, kOkCaption);
  dialog.Item(kButton, BS_PUSHBUTTON | WS_TABSTOP, 183, 46, 50, 14, IDCANCEL, kCancelCaption);
  Exchange exchange{&current, {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner,
                                                 &Procedure, reinterpret_cast<LPARAM>(&exchange));
  if (result == -1) throw CannotCreateWindowFailure(GetLastError());
  if (result != IDOK) return std::nullopt;
  return exchange.answer;
}

}  // namespace renzoku::win32
