#ifndef CAPI_HOST_H
#define CAPI_HOST_H

/* A merchant's host written in C: it reaches the checkout through paywithtarnwick_c.h alone. */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct c_api_host {
    /* How many results the host has heard, and the last one as the JSON text it came in (owned). */
    int results;
    char* last_result;
} c_api_host;

/* Points the checkout at `gateway`, registers the host's callback and opens a checkout for the customer
 * data (a JSON object of texts, the merchant's hash included). 0 when the settings are refused or the
 * record is not valid, and then nothing opens. */
int c_api_host_pay(c_api_host* host, const char* gateway, const char* customer_data_json);
/* Forgets what the host heard. */
void c_api_host_clear(c_api_host* host);

#ifdef __cplusplus
}
#endif

#endif
