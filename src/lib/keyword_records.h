// Keyword-record data files: text files of 80-column records, each beginning
// with a four-letter key (the container of the pattern-fit file).
//
// Record layout: columns 1-4 the key (letters compared without regard to
// case); columns 5-10 blank, or a comma or control character there ending the
// key part early; data from column 11 (for the label keys a label in columns
// 11-20, numbers from column 21). A key beginning "END" ends the searchable
// part. A file holds at most kMaxDataRecords records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lib {

inline constexpr int kDataStoreRecords = 2000;  // the store, its end mark included
inline constexpr int kMaxDataRecords = kDataStoreRecords - 1;
inline constexpr int kDataRecordLength = 80;

// LoadDataFile results besides the record count.
inline constexpr std::int32_t kDataFileEmpty = -1;
inline constexpr std::int32_t kDataFileNotOpened = -2;
inline constexpr std::int32_t kDataFileTooLong = -3;  // more than kMaxDataRecords records

// Loads the whole file into DATDAT, followed by the end mark "END". Returns
// the number of records (1 or more), or one of the codes above; on a code the
// store keeps what it held.
std::int32_t LoadDataFile(const std::string& fileName);

// Upper-cases key in place and hands out the next record of that key, in file
// order: 1 with the data shifted to column 1 (numbers comma-separated unless
// a character other than the number characters stands among them; for the
// label keys the label in columns 1-10, the numbers from column 11; "LRES" as
// text), or 0 with record unchanged when none is left. Each record handed out
// is consumed until the next load.
std::int32_t FindDataRecord(std::string& key, std::string& record);

// Number clean-up from column 10 * firstField + 1: control characters become
// blanks and, when every character there is a number character (+ , - . /
// digits blank E e), runs of blanks between numbers become single commas.
void CheckRecordField(std::string& record, std::int32_t firstField);
// The same from column 11; error = 1 when a non-number character stopped it,
// 0 when cleaned; neither changes when nothing stands behind column 10.
void CheckRecordNumeric(std::string& record, std::int32_t& error);

// key := columns 1-4; record := its columns 11-80.
void SplitRecordKey(std::string& key, std::string& record);

// Reads the lines of an open unit into DATDAT up to a line beginning "END" or
// "end" (stored too) or the end of the file (the end mark is then added), and
// closes the unit. A unit that gives no line, or more than kMaxDataRecords
// before its end, leaves the store as it was, after the console lines
// "lun2=" and "ncrd=".
void ReadDataRecordsFromUnit(int unit);

// Seven numbers in "(7f10.0)": a first one below 2.5 is the lead value and
// the cell follows it, else the first six are the cell and lead keeps its
// value. Angles of exactly 0 become 90. A record that cannot be read changes
// nothing.
void ReadRecordReals7(const std::string& record, float& a, float& b, float& c, float& alpha, float& beta,
                      float& gamma, float& lead);

// An atom record: "(a4,6x,i3,5f9.5)" with a code above 0, else
// "(a4,6x,6f10.0)" with the code as the fifth number; code -1 and two console
// lines when neither form reads.
void ReadCoordinateRecord(const std::string& record, std::string& label, float& x, float& y, float& z, float& p,
                          float& q, std::int32_t& code);

// Three numbers of a free-form line in "(3f15.0)" after CleanNumberLine;
// error 0 when read, 1 for a blank record or a failed read.
void ReadRecordReals3(const std::string& record, float& a, float& b, float& c, std::int32_t& error);

// One reflection line: "(4i4,2f9.1,f9.5,f9.1,2f9.5,6f9.4)" to write,
// "(4i4,12f9.0)" to read; a failed read sets indices[0] = 999.
void WriteReflectionRecord(int unit, const std::array<std::int32_t, 4>& indices, const std::array<float, 7>& values);
void ReadReflectionRecord(int unit, std::array<std::int32_t, 4>& indices, std::array<float, 7>& values);

// Rewrite the file from the store. Update: the block of new records (those
// with data in columns 11-20) takes the place of the first stored record of
// the first new key, stored records of every new key are dropped; returns the
// new records written. Add: keeps the stored records of other keys and
// appends all new records; returns the lines written. Delete: drops the
// records of key; returns the records kept. 0 with a console line when the
// file cannot be loaded or rewritten.
std::int32_t UpdateDataFileRecords(const std::string& fileName, std::int32_t count,
                                   const std::vector<std::string>& newRecords);
std::int32_t AddDataFileRecords(const std::string& fileName, std::int32_t count,
                                const std::vector<std::string>& newRecords);
std::int32_t DeleteDataFileRecords(const std::string& fileName, const std::string& key);

}  // namespace lib
