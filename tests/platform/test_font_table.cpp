// The project's font table: the family names the forms and the code give,
// and any other name, resolve to one of the project's three faces.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/FontTable.h"

namespace {

TEST(FontTable, FormNamesResolveToTheProjectsFaces) {
  struct Row {
    std::string_view name, face;
  } rows[] = {
      {"Tahoma", fonts::kSans},
      {"tahoma", fonts::kSans},  // names match without regard to case
      {"MS Sans Serif", fonts::kSans},
      {"Times New Roman", fonts::kSerif},
      {"TIMES NEW ROMAN", fonts::kSerif},
      {"Arial monospaced for SAP", fonts::kMono},
      {"Sans Serif", fonts::kSans},
      {"Serif", fonts::kSerif},
      {"Monospace", fonts::kMono},
      {"DejaVu Serif", fonts::kSerif},  // the project's own names stand
      {"DejaVu Sans Mono", fonts::kMono},
      {"", fonts::kSans},  // no name, or one the table does not know: sans
      {"Wingdings", fonts::kSans},
  };
  for (const Row& r : rows) EXPECT_EQ(fonts::ProjectFamily(r.name), r.face) << "\"" << r.name << "\"";
}

}  // namespace
