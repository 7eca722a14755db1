#ifndef PAYWITHTARNWICK_C_H
#define PAYWITHTARNWICK_C_H

/*
 * The checkout's C interface, for hosts written in other languages. It reaches the same objects as
 * the C++ interface (PayWithTarnwick, Payment, CheckoutSettings); the record's fields are filled only
 * through the customer-data dictionary, given here as a JSON object text.
 *
 *   tarnwick_set_up_with_kov_callback(on_result, my_context);
 *   tarnwick_payment* payment = tarnwick_payment_init_with_customer_data(
 *       "{\"txnid\":\"T-1001\",\"amount\":\"499.00\",\"firstname\":\"Asha\", ...}");
 *   if (tarnwick_payment_is_valid(payment))
 *       tarnwick_invoke_payment_options_view(payment, NULL);
 *   tarnwick_payment_release(payment);  (the checkout keeps its own reference)
 *
 * Call every function on the main thread of the host's application.
 */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tarnwick_payment tarnwick_payment;

/* Receives each outcome as a compact JSON object text {"result": code, "payment_response": ...}.
 * The text is valid only during the call. */
typedef void (*tarnwick_kov_callback)(const char* result_json, void* context);

/* Registers the callback (replacing an earlier one); `context` is handed back on every call. */
void tarnwick_set_up_with_kov_callback(tarnwick_kov_callback callback, void* context);
/* 1 once tarnwick_set_up_with_kov_callback has been called, else 0. */
int tarnwick_initiliazed(void);

/* A new record from a JSON object of text values. Members whose value is not a text, and a text
 * that is NULL or no JSON object, count as absent (the record then holds its defaults).
 * Release it with tarnwick_payment_release. */
tarnwick_payment* tarnwick_payment_init_with_customer_data(const char* customer_data_json);
/* 1 when the six customer checks pass, else 0. */
int tarnwick_payment_is_valid(const tarnwick_payment* payment);
void tarnwick_payment_release(tarnwick_payment* payment);

/* Opens the checkout in a window of its own (the host needs no window of its own; only a QApplication
 * on whose main thread everything runs). The window fits the display, 375 points wide, under the title
 * "Pay with Tarnwick"; closing it asks the checkout's own cancel (or back) question first. The callback
 * hears the checkout's one result as usual, and the window closes after it. `is_from` is accepted for
 * symmetry with the C++ interface; a C host has no screens to open from, so it is not read. One checkout
 * at a time: while one is open, a further call opens nothing and reports nothing (a warning line says
 * so). */
void tarnwick_invoke_payment_options_view(tarnwick_payment* payment, const void* is_from);

/* Changes the settings; a NULL argument keeps the current value. See CheckoutSettings. Returns NULL
 * when applied; when refused (a base address that is not https, or http to a host other than
 * loopback, or that has a path, query or fragment) nothing changes and the text says why; it stays
 * valid until the next call. */
const char* tarnwick_apply_settings(const char* production_base_url, const char* test_base_url,
    const char* ca_bundle_path, const char* data_folder, const char* key_tag);

/* Sets the seconds, above 0 and at most 60 (60 unless set), that any request of the checkout may take
 * from the moment it is sent: past it the request fails as a lost connection would, and its screen goes
 * on from there. The other settings stay as they are. Returns NULL when applied; when refused (a value
 * out of that range, or no number) nothing changes and the text says why; it stays valid until the next
 * call of this function or tarnwick_apply_settings. */
const char* tarnwick_apply_request_deadline(double seconds);

#ifdef __cplusplus
}
#endif

#endif
