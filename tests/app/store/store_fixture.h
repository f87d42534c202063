// A fresh store for each test: a temporary folder holding a keyed layout
// database and a store context pointing at it, with recorded messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "app/store/store_context.h"

namespace kestrova::store::testing {

inline constexpr char kTestPassword[] = "t3st#Pass!9";

// A temporary folder removed at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("kestrova-store-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One KBL row to lay down.
struct LayoutRow {
  std::string name;
  std::string font;
  FieldValue values;
  FieldValue values1;
  FieldValue linkKey;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.databaseDirectory = folder.Path();
    context.windowsDirectory = folder.Path();
    context.databasePassword = kTestPassword;
    context.systemMessage = [this](const std::string& text) { messages.push_back(text); };
    auto created = CreateLayoutDatabase(DatabaseFile(), kTestPassword);
    ASSERT_TRUE(created.database) << created.description;
  }
  void TearDown() override { CloseLayoutDatabase(context); }

  std::filesystem::path DatabaseFile() const { return folder.Path() / kDatabaseFileName; }

  // Opens the context's database, failing the test when it does not open.
  void OpenStore() { ASSERT_EQ(OpenLayoutDatabase(context), "OK"); }

  // Adds KBL rows through a recordset (the database must be open).
  void AddLayouts(const std::vector<LayoutRow>& rows) {
    auto rs = Recordset::Open(*context.database, kSelectKbl);
    ASSERT_TRUE(rs);
    for (const auto& row : rows) {
      ASSERT_TRUE(rs->AddNew());
      ASSERT_TRUE(rs->SetField("NAME", row.name));
      ASSERT_TRUE(rs->SetField("FONTNAME", row.font));
      ASSERT_TRUE(rs->SetField("VALUES", row.values));
      ASSERT_TRUE(rs->SetField("VALUES1", row.values1));
      ASSERT_TRUE(rs->SetField("LINKKEY", row.linkKey));
      ASSERT_TRUE(rs->Update()) << rs->LastError();
    }
  }

  // The NAMEs of a recordset from first to last.
  static std::vector<std::string> Names(Recordset& rs) {
    std::vector<std::string> names;
    if (rs.RecordCount() == 0) return names;
    EXPECT_TRUE(rs.MoveFirst());
    while (!rs.Eof()) {
      names.push_back(SafeText(ReadFieldValue(rs, "NAME")));
      EXPECT_TRUE(rs.MoveNext());
    }
    return names;
  }

  TempFolder folder;
  StoreContext context;
  std::vector<std::string> messages;
};

}  // namespace kestrova::store::testing
