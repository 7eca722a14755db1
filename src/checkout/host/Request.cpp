/*
 * Runs the two gateway posts of a checkout, session start and cancellation, and hands their
 * replies back. Both take the same path: check that there is a record and a receiver, pick the
 * test or production address from the record's mode, build a form and post it with a lambda that
 * holds the request. A session reply is written into the shared record before its receiver is
 * told; a cancellation reply only passes through as text. Each reply is tested for a transport
 * failure before its body is read.
 */
#include "checkout/host/Request.h"

#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/Logger.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/UserCancelCallBack.h"
#include "checkout/host/stringConstants.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"

namespace tarnwick {

using platform::HttpResponse;
using platform::Json;

namespace {

constexpr const char* unreadableReply = "The gateway's reply could not be read";
constexpr const char* unusableCancelReply = "Error occuerd";

// A missing member keeps the list the record already has. A member that exists replaces the whole
// list, so old entries are never mixed with new ones.
void replaceList(std::vector<Json>& list, const Json& member)
{
    if (!member.exists())
        return;
    list = member.array();
}

} // namespace

Request::Request(std::shared_ptr<Payment> payment, std::weak_ptr<PaymentCallBack> paymentCallBack)
    : payment_(std::move(payment))
    , paymentCallBack_(std::move(paymentCallBack))
{
}

// Copies the record's values as they stand: the hash is sent as the record holds it and is not
// computed here, so it must be set before initPayment().
FormParameters Request::sessionStartForm(const Payment& p)
{
    return {
        { "txnid", p.txnId },
        { "amount", p.amount },
        { "productinfo", p.productinfo },
        { "firstname", p.firstname },
        { "email", p.email },
        { "phone", p.phone },
        { "surl", p.surl },
        { "furl", p.furl },
        { "key", p.key },
        { "udf1", p.udf1 },
        { "udf2", p.udf2 },
        { "udf3", p.udf3 },
        { "udf4", p.udf4 },
        { "udf5", p.udf5 },
        { "udf6", p.udf6 },
        { "udf7", p.udf7 },
        { "udf8", p.udf8 },
        { "udf9", p.udf9 },
        { "udf10", p.udf10 },
        { "address1", p.address1 },
        { "address2", p.address2 },
        { "city", p.city },
        { "state", p.state },
        { "country", p.country },
        { "zipcode", p.zipcode },
        { "hash", p.hashString },
        { "merchant_id", p.merchant_id },
        { "isMobile", p.isMobile },
        { "sub_merchant_id", p.sub_merchant_id },
        { "unique_id", p.uniuqe_id },
    };
}

// The access token is read from the record at the moment of the cancellation, not when the session
// was started.
FormParameters Request::cancelForm(const Payment& payment, const std::string& status,
    const std::string& cancellationReason)
{
    return { { "access_key", payment.access_token }, { "status", status },
        { "cancellation_reason", cancellationReason } };
}

void Request::initPayment()
{
    // Without a record or a living receiver nothing is posted, and no callback follows.
    if (!payment_ || paymentCallBack_.expired())
        return;
    const std::string address
        = Constants::isTestMode(payment_->mode) ? Constants::DefaultUrl_TEST() : Constants::DefaultUrl();
    // The form is built before send() returns, so later changes to the record don't reach this
    // post. The captured self keeps the request alive for the reply.
    GatewayPost::send(address, sessionStartForm(*payment_),
        [self = shared_from_this()](const HttpResponse& response) { self->handleSessionReply(response); });
}

void Request::handleSessionReply(const HttpResponse& response)
{
    // The receiver is locked once and held to the end, so it can't disappear between the checks
    // and the call. The record is the one held now: after a setPayment() in between, the reply
    // goes into the new record.
    const auto callBack = paymentCallBack_.lock();
    if (!callBack || !payment_)
        return;
    // Must come first: the error text is dereferenced only on this path, and the body is parsed
    // only when the transport succeeded.
    if (response.failed()) {
        Logger::printLine("Unable to load data " + *response.error);
        callBack->internalError(*response.error, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
        return;
    }
    const auto reply = GatewayPost::replyObject(response, "Unable to serialize data");
    if (!reply) {
        callBack->internalError(unreadableReply, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
        return;
    }
    if (!(*reply)["status"].boolean()) {
        // The gateway's whole answer goes out as the error text, so the receiver gets whatever
        // reason it contains.
        callBack->internalError(reply->pretty(), StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
        return;
    }
    Logger::printLine("********* Payment initiated ************");
    payment_->payment_data = *reply;
    const Json data = (*reply)["data"];
    // A reply without a data object still counts as a started session; title and lists then stay
    // as they were.
    if (data.isObject()) {
        stringConstants::setNavigationTitle(data["domain"].string());
        replaceList(payment_->savedCards, data["customer_cards"]);
        replaceList(payment_->discountCodeList, data["discount_code_list"]);
    }
    // Comes last, so that the receiver finds the reply, the lists and the title already in place.
    callBack->initPaymentCallback(payment_, std::string());
}

void Request::cancelPayment(std::weak_ptr<UserCancelCallBack> callBack, const std::string& status,
    const std::string& cancellationReason)
{
    if (!payment_ || callBack.expired())
        return;
    const std::string address
        = Constants::isTestMode(payment_->mode) ? Constants::cancelPaymet_TEST() : Constants::cancelPaymet();
    GatewayPost::send(address, cancelForm(*payment_, status, cancellationReason),
        [self = shared_from_this(), callBack = std::move(callBack), status](const HttpResponse& response) {
            // Only the request is held strongly while the post is under way. The receiver is
            // locked just for this call, and a reply for one that is gone is dropped.
            if (const auto receiver = callBack.lock())
                handleCancelReply(response, *receiver, status);
        });
}

// Each branch makes one call and passes back the status that was sent, so the receiver can tell
// which cancellation the text belongs to.
void Request::handleCancelReply(const HttpResponse& response, UserCancelCallBack& callBack, const std::string& status)
{
    if (response.failed()) {
        Logger::printLine(*response.error);
        callBack.userCancelCallback(*response.error, status);
        return;
    }
    const auto reply = GatewayPost::replyObject(response);
    callBack.userCancelCallback(reply ? reply->pretty() : std::string(unusableCancelReply), status);
}

} // namespace tarnwick
