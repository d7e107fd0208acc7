/*
 * Connects ICU to SQLite through C callbacks: compare() orders text for the collation, and
 * mapCase() does the work of both upper() and lower(). install() binds them to a single
 * connection, so it has to run on every new one before a statement uses the collation.
 */
#include "engine/sqliterussian.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <vector>

namespace {

const char kLocale[] = "ru";

// SQLite passes lengths in bytes and ICU wants UTF-16 units, hence the halving: a six-letter
// Russian word arrives as 12 bytes.
int compare(void* collator, int bytes1, const void* text1, int bytes2, const void* text2)
{
    const UCollationResult result = ucol_strcoll(static_cast<UCollator*>(collator), static_cast<const UChar*>(text1),
                                                 bytes1 / 2, static_cast<const UChar*>(text2), bytes2 / 2);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

void closeCollator(void* collator) { ucol_close(static_cast<UCollator*>(collator)); }

using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Calls the mapping twice, first to measure and then to write, because the length can change: "ß"
// becomes "SS" in upper case.
void mapCase(sqlite3_context* context, sqlite3_value* argument, CaseMapping mapping)
{
    const auto* source = static_cast<const UChar*>(sqlite3_value_text16(argument));
    if (!source) {
        sqlite3_result_null(context);
        return;
    }
    // The byte count is asked for after the text, since fetching the text may convert it to
    // UTF-16.
    const int32_t length = sqlite3_value_bytes16(argument) / 2;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = mapping(nullptr, 0, source, length, kLocale, &status);
    // Overflow is the expected answer to a call without a buffer.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        sqlite3_result_error(context, "case mapping failed", -1);
        return;
    }
    std::vector<UChar> mapped(static_cast<size_t>(needed) + 1);
    status = U_ZERO_ERROR;
    mapping(mapped.data(), needed + 1, source, length, kLocale, &status);
    if (U_FAILURE(status)) {
        sqlite3_result_error(context, "case mapping failed", -1);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text before the vector is destroyed.
    sqlite3_result_text16(context, mapped.data(), needed * 2, SQLITE_TRANSIENT);
}

void upper(sqlite3_context* context, int, sqlite3_value** arguments) { mapCase(context, arguments[0], u_strToUpper); }

void lower(sqlite3_context* context, int, sqlite3_value** arguments) { mapCase(context, arguments[0], u_strToLower); }

}   // namespace

bool SqliteRussian::install(sqlite3* handle)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(kLocale, &status);
    if (U_FAILURE(status))
        return false;
    // On success the connection owns the collator; on failure it is still ours.
    if (sqlite3_create_collation_v2(handle, "RU", SQLITE_UTF16, collator, compare, closeCollator) != SQLITE_OK) {
        ucol_close(collator);
        return false;
    }
    // Deterministic and innocuous: they sit in index expressions of the schema.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // A failure here must not close the collator, which already belongs to the connection.
    return sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, upper, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, lower, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
