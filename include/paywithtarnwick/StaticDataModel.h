#pragma once

#include <string>

namespace tarnwick {

/**
 * The result codes of a checkout.
 *
 * Every outcome that reaches the host's PayWithTarnwickCallback carries one of these texts as the
 * value of "result". Compare them exactly (letter case included); their spelling is part of the
 * interface with the gateway's merchants and does not change.
 *
 * @code
 * if (result.at("result") == tarnwick::StaticDataModel::TXN_SUCCESS_CODE) { ... }
 * @endcode
 */
class StaticDataModel {
public:
    /// The bank or UPI flow reported a successful payment.
    static inline const std::string TXN_SUCCESS_CODE = "payment_successfull";
    /// The payment was declined or its outcome could not be read.
    static inline const std::string TXN_FAILED_CODE = "payment_failed";
    static inline const std::string TXN_TIMEOUT_CODE = "txn_session_timeout";
    static inline const std::string TXN_BACKPRESSED_CODE = "back_pressed";
    /// The customer cancelled; "payment_response" holds the gateway's answer to the cancellation.
    static inline const std::string TXN_USERCANCELLED_CODE = "user_cancelled";
    /// The test-mode failure button was used (test gateway only).
    static inline const std::string TXN_USER_FAILED_CODE = "user_failed";
    /// The session could not be opened, or the gateway could not be reached.
    static inline const std::string TXN_ERROR_SERVER_ERROR_CODE = "error_server_error";
    static inline const std::string TXN_ERROR_NO_RETRY_CODE = "error_noretry";
    static inline const std::string TXN_ERROR_TXN_NOT_ALLOWED_CODE = "trxn_not_allowed";
    static inline const std::string TXN_INVALID_INPUT_DATA_CODE = "invalid_input_data";
    static inline const std::string TXN_ERROR_RETRY_FAILED_CODE = "retry_fail_error";
    static inline const std::string TXN_SESSION_STARTED_CODE = "session_started";
    /// The 15-minute session ran out.
    static inline const std::string TXN_SESSION_EXPIRED_CODE = "session_expired";
    static inline const std::string TXN_SESSION_CANCELLED_CODE_TRUE = "session_expired_cancell_true";
    static inline const std::string TXN_SESSION_CANCELLED_CODE_FALSE = "session_expired_cancell_false";
    /// The customer left the bank's page.
    static inline const std::string TXN_BANK_BACK_PRESSED_CODE = "bank_back_pressed";
    /// The customer withdrew a UPI collect request.
    static inline const std::string TXN_UPI_CANCELLED_CODE = "user_cancelled_upi";
};

} // namespace tarnwick
