#include "review/review_page.h"

#include "replacement_file.h"

namespace renzoku {

struct ReviewPage::Picture {
  std::u16string name;
};

ReviewPage::ReviewPage(std::u16string configuration_path, AliasParameters parameters,
                       RunOptions options)
    : configuration_path_(std::move(configuration_path)),
      parameters_(std::move(parameters)),
      options_(std::move(options)) {}

ReviewPage::~ReviewPage() = default;

void ReviewPage::Observe(const RecordingReport& report) {
  pictures_.push_back({report.name});
}

std::string ReviewPage::Html() const {
  return "<!DOCTYPE html>\n";
}

void ReviewPage::Write(const std::u16string& path) const {
  ReplacementFile file(path);
  file.Write(Html());
  file.Commit();
}

}  // namespace renzoku
