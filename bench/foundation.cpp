/*
 * Times JSON and percent-encoding work on two synthetic texts, using Google Benchmark. Each text
 * is built on first use, kept in a function-local static and handed out by reference, so the
 * benchmarks that share it work on identical bytes. The JSON group covers parsing, reading through
 * views, lookup by key and compact writing; apart from the parsing one, these parse the reply
 * before their timed loop. The encoding group runs two encoders over the same long text, which
 * makes their throughputs comparable.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/PercentEncoding.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tarnwick::platform;

namespace {

// A session reply of the size the gateway sends to a large merchant: 500 banks, 50 stored cards.
const std::string& sessionReply()
{
    static const std::string text = [] {
        std::string banks;
        for (int i = 0; i < 500; ++i) {
            // 7919 shares no factor with 100000, so the 500 codes are distinct and do not arrive
            // in sorted order: i = 12 gives BANK95028, i = 13 gives BANK2947.
            const std::string code = "BANK" + std::to_string((i * 7919) % 100000);
            banks += (i ? ",\"" : "\"") + code + "\":{\"bank_name\":\"Bank number " + std::to_string(i)
                + "\",\"bank_id\":\"" + code + "\",\"qz_category\":\"" + (i % 10 ? "minor" : "major")
                + "\",\"category\":\"" + (i % 3 ? "Net Banking" : "Cash Card") + "\",\"image\":\"banks/" + code
                + ".png\"}";
        }
        std::string cards;
        for (int i = 0; i < 50; ++i) {
            cards += (i ? "," : "") + std::string("{\"saved_card_id\":") + std::to_string(1000 + i)
                + ",\"saved_card_number\":\"4111 XXXX XXXX " + std::to_string(1000 + i)
                + "\",\"card_type\":\"visa\"}";
        }
        return "{\"status\":true,\"public_key\":\"" + std::string(392, 'A')
            + "\",\"data\":{\"amount\":\"1499.50\",\"is_tdr_on_customer\":\"yes\",\"possible_tdr\":{\"upi\":"
              "{\"tarnwick_charge\":11.8}},\"customer_cards\":["
            + cards + "]},\"bankcodes\":{" + banks + "}}";
    }();
    return text;
}

void parseSessionReply(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::parse(sessionReply()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sessionReply().size()));
}
BENCHMARK(parseSessionReply);

// What the issuer list, the fee lookup and the saved-card screen read of a reply.
void readSessionReplyThroughViews(benchmark::State& state)
{
    const Json reply = *Json::parse(sessionReply());
    for (auto _ : state) {
        std::size_t popular = 0;
        for (const auto& [code, bank] : reply["bankcodes"].entries()) {
            // Majors are the multiples of 10 and cash cards the multiples of 3, so 50 majors less
            // the 17 multiples of 30 leave popular at 33.
            if (bank["qz_category"] == "major" && bank["category"].string() == "Net Banking") {
                ++popular;
            }
            benchmark::DoNotOptimize(bank["bank_name"].string());
        }
        double fee = reply["data"]["possible_tdr"]["upi"]["tarnwick_charge"].number();
        for (const Json& card : reply["data"]["customer_cards"].array()) {
            fee += static_cast<double>(card["saved_card_id"].integer());
            benchmark::DoNotOptimize(card["saved_card_number"].string());
        }
        benchmark::DoNotOptimize(popular);
        const Json data = reply["data"];
        benchmark::DoNotOptimize(fee + data["amount"].number() + (data["is_tdr_on_customer"].boolean() ? 1 : 0));
    }
}
BENCHMARK(readSessionReplyThroughViews);

// Looking every bank up by its code searches the ordered members one by one.
void lookUpEveryBankByCode(benchmark::State& state)
{
    const Json reply = *Json::parse(sessionReply());
    const Json::Members banks = reply["bankcodes"].object();
    for (auto _ : state) {
        for (const auto& entry : banks) {
            // Goes back through the reply by key instead of using entry.second, because the search
            // is what is being timed.
            benchmark::DoNotOptimize(reply["bankcodes"][entry.first]["bank_name"].string());
        }
    }
}
BENCHMARK(lookUpEveryBankByCode);

void writeSessionReplyCompact(benchmark::State& state)
{
    const Json reply = *Json::parse(sessionReply());
    for (auto _ : state) {
        benchmark::DoNotOptimize(reply.compact());
    }
}
BENCHMARK(writeSessionReplyCompact);

// 100 KB of card form values, addresses and non-ASCII names.
const std::string& longText()
{
    static const std::string text = [] {
        // The spaces after \xA9 and \xB9 end those escapes; a hex digit directly behind one would
        // be read as part of it.
        const std::string piece
            = "name=Ram\xC3\xA9 Kumar&key=ab/+c==?x https://h.example/logo a.png \xE2\x82\xB9 99.5;";
        std::string result;
        // Appends whole pieces, so no multi-byte character is cut: 1485 pieces of 69 bytes give
        // 102465 bytes, just past the 102400 limit.
        while (result.size() < 100 * 1024) {
            result += piece;
        }
        return result;
    }();
    return text;
}

void formUrlEncoded(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(PercentEncoding::formUrlEncoded(longText()));
    }
    // Counts input bytes, not the longer encoded output.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * longText().size()));
}
BENCHMARK(formUrlEncoded);

void urlQueryEncoded(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(PercentEncoding::urlQueryEncoded(longText()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * longText().size()));
}
BENCHMARK(urlQueryEncoded);

} // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
