/*
 * Tests a store of keyword records: loading it from a file or an open unit, taking records out by
 * key, cleaning their numbers, and rewriting the files on disk. The store outlives a single call,
 * and FindDataRecord uses it up as it goes, so a test that wants a record again must load the file
 * again. Keys stand at the start of a line and data normally begins in column 11. The base fixture
 * supplies the scratch files and the captured console lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/keyword_records.h"
#include "lib/state.h"
#include "platform/fmtio.h"
#include "scratch_files.h"

namespace {

namespace fs = std::filesystem;
namespace fmt = platform::fmt;

class KeywordRecordsTest : public testsupport::ScratchFilesTest {
protected:
    // The file's lines without their trailing blanks (records are written in
    // full 80 columns).
    static std::vector<std::string> lines(const std::string& path) {
        std::vector<std::string> out = ScratchFilesTest::lines(path);
        // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        for (std::string& l : out) l.erase(l.find_last_not_of(' ') + 1);
        return out;
    }
    std::string find(const char* key) {
        std::string k = key, record = "unchanged";
        return lib::FindDataRecord(k, record) == 1 ? record : "<none>";
    }
};

TEST_F(KeywordRecordsTest, LoadsAndReportsEmptyAndMissingFiles) {
    EXPECT_EQ(lib::LoadDataFile(file("a.fit", {"LATT          3    1", "CELL      4.0 4.0 4.0"})), 2);
    // The store counts from 1, and an END record is placed behind the last one loaded: two records
    // put it in slot 3.
    EXPECT_EQ(lib::DATDAT(3), "END");
    EXPECT_EQ(lib::LoadDataFile(file("empty.fit", {})), lib::kDataFileEmpty);
    EXPECT_EQ(lib::LoadDataFile(path("missing.fit")), lib::kDataFileNotOpened);
    // Neither failure touched the store.
    EXPECT_EQ(lib::DATDAT(1), "LATT          3    1");
    EXPECT_EQ(lib::DATDAT(3), "END");
}

TEST_F(KeywordRecordsTest, HandsOutTheRecordsOfAKeyInOrder) {
    // The keys differ in case on purpose, since the search ignores case in the file as well as in
    // the request.
    const std::string f = file("b.fit", {"Bkgr      1 2", "LATT          3    1", "BKGR      3  4", "end",
                                         "BKGR      5 6"});
    ASSERT_EQ(lib::LoadDataFile(f), 5);
    std::string key = "bkgr", record = "unchanged";
    EXPECT_EQ(lib::FindDataRecord(key, record), 1);
    EXPECT_EQ(key, "BKGR");
    EXPECT_EQ(record, "1,2");
    // A record that was handed out is overwritten with XXXX. This is how the next search for the
    // same key moves on to "3,4", and the mark itself cannot be found as a key.
    EXPECT_EQ(lib::DATDAT(1), "XXXX");
    EXPECT_EQ(find("BKGR"), "3,4");
    // The "end" line hides the last record.
    EXPECT_EQ(find("BKGR"), "<none>");
    EXPECT_EQ(find("XXXX"), "<none>");
    // Loading again brings back the used records, so the search starts from the first one.
    ASSERT_EQ(lib::LoadDataFile(f), 5);
    EXPECT_EQ(find("BKGR"), "1,2");
}

TEST_F(KeywordRecordsTest, ShiftsAndCleansTheData) {
    struct Case {
        const char* line;
        const char* key;
        const char* record;
    };
    // The key part ends at a comma or a control character, and the data behind it moves to column
    // 11. In "CELL  ,   7   8" the comma is in column 7, the blanks after it are dropped and the
    // rest becomes "7,8". XYZ and BISO records keep a label padded to ten columns, so "Fe" is
    // followed by eight blanks before its numbers. A letter among the numbers leaves the blanks
    // between them as they are.
    const Case cases[] = {
        {"CELL      ,1 2", "CELL", "1,2"},
        {"CELL,1 2  3", "CELL", "1,2,3"},  // comma in column 5: data right after it
        {"CELL  ,   7   8", "CELL", "7,8"},
        {"CELL 1 2 3", "CELL", ""},  // data before column 11 without a comma: not seen
        {"CELL\t 9 10", "CELL", "9,10"},  // a control character ends the key part too
        {"CELL         5.123456   6.000000  90.000000", "CELL", "5.123456,6.000000,90.000000"},
        {"CELL      1.0 x 2.0", "CELL", "1.0 x 2.0"},  // a letter: unchanged, shifted
        {"LRES      some   text 1 2", "LRES", "some   text 1 2"},
        {"XYZ       Fe  0.1 0.2 0.3", "XYZ", "Fe        0.1,0.2,0.3"},
        {"XYZ       Cu12 0.5 1", "XYZ", "Cu12      0.5,1"},  // a digit from column 15 ends the label
        {"BISO      Fe1,0.5 1.5", "BISO", "Fe1       0.5,1.5"},
        {"BISO      Fe1 label 0.5", "BISO", "Fe1 label 0.5"},
        {"GLOB      1\t2,,3", "GLOB", "1,2,,3"},
    };
    for (const Case& c : cases) {
        // Each line is loaded as the whole store, so a record left by one case cannot answer the
        // next.
        ASSERT_EQ(lib::LoadDataFile(file("c.fit", {c.line})), 1);
        EXPECT_EQ(find(c.key), c.record) << c.line;
    }
}

TEST_F(KeywordRecordsTest, CommaSeparatedRecordsReadWithOtherFieldWidths) {
    // The numbers are written in fields of 11 columns but read below in fields of 12. By column
    // alone the second field would start one place late; the commas put in by FindDataRecord end
    // each field early and keep the values apart.
    const std::string cell = fmt::Format("(a,6f11.6)", {"CELL      ", 5.1f, 6.2f, 7.3f, 90.0f, 101.5f, 90.0f});
    ASSERT_EQ(lib::LoadDataFile(file("d.fit", {cell})), 1);
    std::string key = "CELL", record;
    ASSERT_EQ(lib::FindDataRecord(key, record), 1);
    float v[6] = {};
    ASSERT_EQ(fmt::ReadText(record, "(6f12.0)", {v[0], v[1], v[2], v[3], v[4], v[5]}), fmt::Ok);
    EXPECT_FLOAT_EQ(v[0], 5.1f);
    EXPECT_FLOAT_EQ(v[2], 7.3f);
    EXPECT_FLOAT_EQ(v[4], 101.5f);
}

TEST_F(KeywordRecordsTest, NumberCleanUp) {
    struct Case {
        const char* in;
        const char* out;
        int error;
    };
    // Blanks around a comma merge with it into one separator, so "-2e3 ,  4" becomes "-2e3,4".
    // Leading commas go, a trailing one stays. The e of an exponent is part of a number, but a
    // letter such as A sets the error and keeps the blanks.
    const Case cases[] = {
        {"KEY         1.5   -2e3 ,  4", "KEY       1.5,-2e3,4", 0},
        {"KEY       ,,1  2,", "KEY       1,2,", 0},
        {"KEY       1 A 2", "KEY       1 A 2", 1},
        {"KEY       1\t2 B", "KEY       1 2 B", 1},  // the tab before the letter is already a blank
        {"KEY", "KEY", 7},                            // nothing behind column 10: error unchanged
    };
    for (const Case& c : cases) {
        std::string r = c.in;
        // Starting at 7 shows whether the call set the error to 0 or left it alone.
        int error = 7;
        lib::CheckRecordNumeric(r, error);
        EXPECT_EQ(r, c.out) << c.in;
        EXPECT_EQ(error, c.error) << c.in;
    }
    std::string r = "XYZ       lab 1     2   3";
    // With 2, the first two ten-column fields stay as they are, so the blank inside "lab 1"
    // survives. Only the text from column 21 on is cleaned, turning "2   3" into "2,3".
    lib::CheckRecordField(r, 2);
    EXPECT_EQ(r, "XYZ       lab 1     2,3");
    std::string key, rec = "ABCD      1 2 3";
    // The record argument goes in whole and comes back as the data alone, with its blanks not yet
    // turned into commas.
    lib::SplitRecordKey(key, rec);
    EXPECT_EQ(key, "ABCD");
    EXPECT_EQ(rec, "1 2 3");
}

TEST_F(KeywordRecordsTest, UpdateReplacesTheRecordsOfTheNewKeys) {
    const std::string f = file("u.fit", {"LSCT      1", "CELL      1 1 1 90 90 90", "latt      2", "ZETT      0.0",
                                         "Cell      2 2 2", "END", "CELL      hidden"});
    // The new records go in where the first CELL stood. The later "Cell" and the "latt" record are
    // dropped because their keys are among the new ones, whatever their case. A new record without
    // data, as LATT here, only removes the old one. END and all that follows it are not written
    // back.
    const std::vector<std::string> fresh = {"CELL      4.0 4.0 4.0 90.0 90.0 90.0", "LATT"};
    EXPECT_EQ(lib::UpdateDataFileRecords(f, 2, fresh), 1);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"LSCT      1", "CELL      4.0 4.0 4.0 90.0 90.0 90.0",
                                                  "ZETT      0.0"}));
}

TEST_F(KeywordRecordsTest, UpdateWithoutAPlaceAppendsTheBlock) {
    const std::string f = file("v.fit", {"LSCT      1", "LATT      2"});
    // CELL, the first of the new keys, has no record in this file, so the whole block goes to the
    // end. The old LATT record is still removed, and the result is 2 where a replacement in place
    // gives 1.
    EXPECT_EQ(lib::UpdateDataFileRecords(f, 2, {"CELL      4 4 4", "LATT      3"}), 2);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"LSCT      1", "CELL      4 4 4", "LATT      3"}));
}

TEST_F(KeywordRecordsTest, AddAndDelete) {
    const std::string f = file("w.fit", {"LATT      1", "ZETT      0.5"});
    // The old LATT record is taken out first and the new one goes to the end, so ZETT moves up to
    // the first line.
    EXPECT_EQ(lib::AddDataFileRecords(f, 1, {"LATT      3"}), 2);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"ZETT      0.5", "LATT      3"}));
    // Every line is the full 80-column record.
    std::ifstream in(f, std::ios::binary);
    std::string first;
    // getline removes the LF only, so the CR is still part of the string and of its length.
    std::getline(in, first);
    EXPECT_EQ(first.size(), 81u);  // 80 columns and the CR
    EXPECT_EQ(lib::DeleteDataFileRecords(f, "zett"), 1);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"LATT      3"}));
}

// A rewrite never leaves a half-written file: a target that may not be
// written is refused whole, and the old records stay.
TEST_F(KeywordRecordsTest, ARewriteOfAReadOnlyFileKeepsItWhole) {
    const std::string f = file("ro.fit", {"LATT      1", "ZETT      0.5"});
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(lib::UpdateDataFileRecords(f, 1, {"LATT      3"}), 0);
    EXPECT_EQ(lib::DeleteDataFileRecords(f, "ZETT"), 0);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"LATT      1", "ZETT      0.5"}));
    // Each refused call writes one console line, so two calls leave two records.
    ASSERT_EQ(console_.records.size(), 2u);
    EXPECT_EQ(console_.records[0], " error opening " + f + " for updating\r\n");
    // Some platforms do not delete a read-only file, so write permission is given back once the
    // checks are done.
    fs::permissions(f, fs::perms::owner_all);
}

TEST_F(KeywordRecordsTest, RewritesRefuseWhatTheyCannotLoad) {
    const std::string empty = file("empty.fit", {});
    EXPECT_EQ(lib::UpdateDataFileRecords(empty, 1, {"LATT      3"}), 0);
    EXPECT_EQ(lib::AddDataFileRecords(path("none.fit"), 1, {"LATT      3"}), 0);
    EXPECT_EQ(lib::DeleteDataFileRecords(path("none.fit"), "LATT"), 0);
    ASSERT_EQ(console_.records.size(), 3u);
    // An empty file is reported with the same words as one that cannot be opened. Only the end of
    // the message tells which of the three operations was refused.
    EXPECT_EQ(console_.records[0], " error opening " + empty + " for updating\r\n");
    EXPECT_EQ(console_.records[1], " error opening " + path("none.fit") + " for adding records\r\n");
    EXPECT_EQ(console_.records[2], " error opening " + path("none.fit") + " for deleting records\r\n");
    // A refused call must not create the file it was asked to change.
    EXPECT_FALSE(fs::exists(path("none.fit")));
}

TEST_F(KeywordRecordsTest, AFileBeyondTheStoreIsRefusedWhole) {
    // One record more than the store accepts, to test the limit from above; removing it below
    // gives the largest file that still loads.
    std::vector<std::string> many(lib::kMaxDataRecords + 1, "REFL      1 2 3");
    const std::string f = file("big.fit", many);
    EXPECT_EQ(lib::LoadDataFile(f), lib::kDataFileTooLong);
    EXPECT_EQ(lib::UpdateDataFileRecords(f, 1, {"LATT      3"}), 0);
    ASSERT_EQ(console_.records.size(), 1u);
    EXPECT_EQ(console_.records[0], " error opening " + f + " for updating\r\n");
    EXPECT_EQ(lines(f).size(), many.size());
    many.pop_back();
    EXPECT_EQ(lib::LoadDataFile(file("full.fit", many)), lib::kMaxDataRecords);
    // Even a full store has a slot left for the END record behind the last data record. Without it
    // a search would have no mark to stop at.
    EXPECT_EQ(lib::DATDAT(lib::kDataStoreRecords), "END");
}

TEST_F(KeywordRecordsTest, ReadsRecordsFromAnOpenUnit) {
    const std::string f = file("unit.fit", {"LATT      3", "end of it", "LATT      4"});
    ASSERT_EQ(fmt::Open(30, f, fmt::Mode::Read), fmt::Ok);
    lib::ReadDataRecordsFromUnit(30);
    // The caller opens the unit, but the reader closes it, so the same number can be opened again
    // further down.
    EXPECT_FALSE(fmt::IsOpen(30));
    EXPECT_EQ(lib::DATDAT(2), "end of it");
    // The line "end of it" is stored as it was read, yet its first word is enough to end the
    // search. The second LATT record therefore stays hidden.
    EXPECT_EQ(find("LATT"), "3");
    EXPECT_EQ(find("LATT"), "<none>");

    const std::string g = file("unit2.fit", {"ZETT      1"});
    ASSERT_EQ(fmt::Open(30, g, fmt::Mode::Read), fmt::Ok);
    lib::ReadDataRecordsFromUnit(30);
    EXPECT_EQ(lib::DATDAT(2), "END");

    // An empty file: two console lines, the store as it was, and the program goes on.
    ASSERT_EQ(fmt::Open(30, file("none.fit", {}), fmt::Mode::Read), fmt::Ok);
    lib::ReadDataRecordsFromUnit(30);
    EXPECT_EQ(console_.records, (std::vector<std::string>{"lun2=   30\r\n", "ncrd=    0\r\n"}));
    EXPECT_EQ(lib::DATDAT(1), "ZETT      1");
}

TEST_F(KeywordRecordsTest, RecordReaders) {
    float a = 0, b = 0, c = 0, al = 0, be = 0, ga = 0, lead = -1;
    // With seven numbers the first goes to lead and the other six to the cell values. An angle of
    // 0 is replaced by 90, so al and ga become 90 while be keeps its 95.
    lib::ReadRecordReals7("1.0       5.0       6.0       7.0       0.0       95.0      0", a, b, c, al, be, ga,
                          lead);
    EXPECT_EQ(lead, 1.0f);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(c, 7.0f);
    EXPECT_EQ(al, 90.0f);
    EXPECT_EQ(be, 95.0f);
    EXPECT_EQ(ga, 90.0f);
    lead = -1;
    // With only six numbers the first is already a, and lead keeps the value it had before the
    // call.
    lib::ReadRecordReals7("5,6,7,80,0,100", a, b, c, al, be, ga, lead);
    EXPECT_EQ(lead, -1.0f);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(al, 80.0f);
    EXPECT_EQ(be, 90.0f);
    lib::ReadRecordReals7("5,six", a, b, c, al, be, ga, lead);
    EXPECT_EQ(b, 6.0f);  // unreadable: nothing changes

    std::string label;
    float x, y, z, p, q;
    int code = 0;
    // Numbers without a decimal point have five implied decimals.
    const std::string atom = fmt::Format("(a4,6x,i3,5i9)", {fmt::Padded("Fe1", 4), 2, 12500, 25000, 50000, 100000, 50000});
    lib::ReadCoordinateRecord(atom, label, x, y, z, p, q, code);
    EXPECT_EQ(label, "Fe1");
    EXPECT_EQ(code, 2);
    EXPECT_FLOAT_EQ(x, 0.125f);
    EXPECT_FLOAT_EQ(p, 1.0f);
    // In a comma-separated record the code is the fifth number, between p and q, and may be
    // written as a real.
    lib::ReadCoordinateRecord("O1        0.1,0.2,0.3,1.0,2.5,0.4", label, x, y, z, p, q, code);
    EXPECT_EQ(label, "O1");
    EXPECT_EQ(code, 3);  // 2.5 rounded away from zero
    EXPECT_FLOAT_EQ(q, 0.4f);
    // Data that cannot be read gives code -1, and the record itself is written to the console
    // behind the error line.
    lib::ReadCoordinateRecord("O1        a b c", label, x, y, z, p, q, code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(console_.records, (std::vector<std::string>{" *** error reading coordinate record \r\n", "O1        a b c\r\n"}));

    int error = 0;
    // Text between the numbers is skipped, so the three values are 1.5, 2.5 and 3. A blank record
    // sets the error to 1.
    lib::ReadRecordReals3("  1.5 cm  2.5 ; 3", a, b, c, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(c, 3.0f);
    lib::ReadRecordReals3("   ", a, b, c, error);
    EXPECT_EQ(error, 1);
}

TEST_F(KeywordRecordsTest, ReflectionRecords) {
    const std::string f = path("refl.txt");
    ASSERT_EQ(fmt::Open(31, f, fmt::Mode::Write), fmt::Ok);
    // 12.25 is exact in binary, so with one decimal it is a tie and goes to the even digit, 12.2.
    // The values compared after reading back are ones whose digits were all written.
    lib::WriteReflectionRecord(31, {1, -2, 3, 4}, {12.25f, 100.5f, 0.12345f, 3.5f, 0.5f, 0.25f, 1.2345f});
    fmt::Close(31);
    EXPECT_EQ(lines(f), (std::vector<std::string>{"   1  -2   3   4     12.2    100.5  0.12345      3.5  0.50000  "
                                                  "0.25000   1.2345"}));
    ASSERT_EQ(fmt::Open(31, f, fmt::Mode::Read), fmt::Ok);
    std::array<int, 4> idx{};
    std::array<float, 7> val{};
    lib::ReadReflectionRecord(31, idx, val);
    EXPECT_EQ(idx, (std::array<int, 4>{1, -2, 3, 4}));
    EXPECT_FLOAT_EQ(val[2], 0.12345f);
    EXPECT_FLOAT_EQ(val[6], 1.2345f);
    lib::ReadReflectionRecord(31, idx, val);  // the end of the file
    // The end of the file is reported through the first index, so a reading loop can stop at 999.
    EXPECT_EQ(idx[0], 999);
    fmt::Close(31);
}

}  // namespace
