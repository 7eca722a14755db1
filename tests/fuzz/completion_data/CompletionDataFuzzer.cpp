// The completion page's response_data text, as the bank page reads it into the result it reports.
#include "checkout/session/BankCompletion.h"
#include "paywithtarnwick/StaticDataModel.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tarnwick::BankCompletion;
    const auto outcome = BankCompletion::outcome(std::string(reinterpret_cast<const char*>(data), size));
    // Exactly one of: the customer corrects the card, or a result code is reported.
    if (outcome.cardValidation == !outcome.status.empty())
        __builtin_trap();
    return 0;
}
