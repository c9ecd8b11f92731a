/*
 * Lets a test script the user's answers beforehand and read back afterwards what the window asked
 * for. Overrides that have a hook record the call before they run it, so a call that throws is
 * still on record. Several overrides also hold expectations of their own, on captions and on the
 * busy state, which fail the running test from inside the window's handler. Unless a job is held,
 * the fields are final as soon as a handler returns.
 */
#pragma once

// A front-end without a screen for the window's behaviour: boxes are texts, the file dialog
// and the menu's text dialogs answer from queues (nothing stands for Cancel), and message
// boxes, pages opened in the browser, the wait cursor and progress are recorded. A run's
// job runs at once on the caller's thread, each message it posts handled as it is posted,
// unless `hold_work` keeps the job for RunHeldWork().

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "main_window.h"
#include "messages.h"

namespace renzoku::test {

constexpr Box kParameterBoxes[] = {Box::StartOffset, Box::OffsetIncrement, Box::Consonant,
                                   Box::Cutoff,      Box::Preutterance,    Box::Overlap};
constexpr Box kAllBoxes[] = {Box::Path,   Box::StartOffset,  Box::OffsetIncrement, Box::Consonant,
                             Box::Cutoff, Box::Preutterance, Box::Overlap};

inline const std::u16string kTitle = u"Renzoku";

class FakeView final : public MainWindowView {
 public:
  FakeView() {
    // Gives every box an entry, which Text() relies on: at() throws for a box without one.
    for (Box box : kAllBoxes) texts[box] = std::u16string(InitialText(box));
  }

  std::u16string Text(Box box) const override {
    // Counts reads so that a test can tell how often a run looks at a box; the map is mutable
    // because Text() is const.
    ++reads[box];
    return texts.at(box);
  }
  void SetText(Box box, std::u16string_view text) override { texts[box] = text; }
  std::optional<std::u16string> ChooseConfigurationFile(const std::u16string& last_path) override {
    dialog_start_paths.push_back(last_path);
    if (dialog_failure) dialog_failure();
    // An empty queue and a queued nullopt both mean Cancel; the queued one lets a test place
    // answers after it.
    if (answers.empty()) return std::nullopt;
    std::optional<std::u16string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowError(const std::u16string& caption, const std::u16string& message) override {
    EXPECT_EQ(caption, kTitle);
    messages.push_back(message);
    if (message_box_failure) message_box_failure();
  }
  void Close() override { ++closes; }
  std::optional<std::u16string> AskText(const std::u16string& caption, const std::u16string& prompt,
                                        const std::u16string& current) override {
    EXPECT_FALSE(prompt.empty());
    asked.push_back({caption, current});
    if (text_answers.empty()) return std::nullopt;
    std::optional<std::u16string> answer = text_answers.front();
    text_answers.pop_front();
    return answer;
  }
  void ShowInformation(const std::u16string& caption, const std::u16string& message) override {
    EXPECT_EQ(caption, kTitle);
    EXPECT_FALSE(busy) << "a message box under the wait cursor";
    informations.push_back(message);
  }
  void OpenInBrowser(const std::u16string& path) override {
    opened.push_back(path);
    if (browser_failure) browser_failure();
  }
  void ShowBusy(bool now) noexcept override {
    // Each call must change the state: showing the wait cursor twice, or ending it twice, fails
    // the test.
    EXPECT_NE(busy, now);
    busy = now;
    ++busy_changes;
  }
  void ShowProgress(std::size_t done, std::size_t total) noexcept override {
    EXPECT_TRUE(busy);
    progress.push_back({done, total});
    // This method is noexcept, so a hook that throws here ends the program, whereas the other
    // hooks may throw into the window's code.
    if (progress_shown) progress_shown();
  }
  std::u16string MessageAreaText() const override { return message_area; }
  void SetMessageAreaText(std::u16string_view text) override {
    message_area = text;
    message_area_texts.push_back(message_area);
  }
  void StartWork(std::function<void()> job) override {
    EXPECT_FALSE(held_job) << "a second run started during the first";
    ++jobs;
    if (hold_work) {
      held_job = std::move(job);
    } else {
      job();
    }
  }
  void PostToWindow(std::function<void()> message) override { message(); }

  // Runs the job kept by `hold_work`.
  void RunHeldWork() {
    // ASSERT leaves the function here, before an empty std::function could be called.
    ASSERT_TRUE(held_job);
    // The slot is emptied before the job runs, so a run started from within the job is not taken
    // for a second one. What a moved-from std::function holds is unspecified, hence the explicit
    // nullptr.
    std::function<void()> job = std::move(held_job);
    held_job = nullptr;
    job();
  }

  std::map<Box, std::u16string> texts;
  mutable std::map<Box, int> reads;
  std::deque<std::optional<std::u16string>> answers;
  std::function<void()> dialog_failure;
  std::function<void()> message_box_failure;
  std::vector<std::u16string> dialog_start_paths;
  std::vector<std::u16string> messages;
  int closes = 0;
  struct Question {
    std::u16string caption;
    std::u16string current;
  };
  std::vector<Question> asked;
  std::deque<std::optional<std::u16string>> text_answers;
  std::vector<std::u16string> informations;
  std::vector<std::u16string> opened;
  std::function<void()> browser_failure;
  bool busy = false;
  int busy_changes = 0;
  struct Progress {
    std::size_t done;
    std::size_t total;
    // Lets a test compare a whole list of progress steps in one expectation.
    bool operator==(const Progress&) const = default;
  };
  std::vector<Progress> progress;
  // Starts with the instructions, while `message_area_texts` lists only what was set later.
  std::u16string message_area{kInstructions};
  std::vector<std::u16string> message_area_texts;
  std::function<void()> progress_shown;
  bool hold_work = false;
  std::function<void()> held_job;
  int jobs = 0;
};

}  // namespace renzoku::test
