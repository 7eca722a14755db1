/*
 * Plays a merchant's program on the C interface: it opens a checkout and keeps the latest result
 * in the host record. That record is the callback's context, so it must outlive the checkout.
 */
#include "CApiHost.h"

#include "paywithtarnwick/paywithtarnwick_c.h"

#include <stdlib.h>
#include <string.h>

static void on_result(const char* result_json, void* context)
{
    c_api_host* host = (c_api_host*)context;
    size_t length = strlen(result_json);
    char* copy = (char*)malloc(length + 1);
    /* Without memory the result still counts, and last_result becomes null. */
    if (copy)
        memcpy(copy, result_json, length + 1);
    free(host->last_result);
    host->last_result = copy;
    host->results += 1;
}

int c_api_host_pay(c_api_host* host, const char* gateway, const char* customer_data_json)
{
    tarnwick_payment* payment;
    int valid;
    if (tarnwick_apply_settings(NULL, gateway, NULL, NULL, NULL) != NULL)
        return 0;
    tarnwick_set_up_with_kov_callback(on_result, host);
    payment = tarnwick_payment_init_with_customer_data(customer_data_json);
    valid = tarnwick_payment_is_valid(payment);
    if (valid)
        tarnwick_invoke_payment_options_view(payment, NULL);
    /* Released on both paths, valid or not. */
    tarnwick_payment_release(payment);
    return valid;
}

void c_api_host_clear(c_api_host* host)
{
    free(host->last_result);
    host->last_result = NULL;
    host->results = 0;
}
