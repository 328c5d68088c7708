#include "smtpclient/SmtpSession.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "smtpclient/AddressSyntax.h"
#include "smtpclient/AsciiText.h"
#include "smtpclient/CurlConnection.h"
#include "smtpclient/ReplyTimeout.h"

namespace smtpclient {
namespace {

struct CurlListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

// What the session learns from the dialogue as libcurl reports it. libcurl
// goes on without logging in when the server offers no AUTH, so whether the
// login happened is read off the replies: a 235 that ends an AUTH exchange.
struct Dialogue {
  bool authSent = false;
  bool authAccepted = false;
  bool loginRequired = false;
  std::string_view upload;  // what is left of the message
};

// libcurl's verbose output. Only the server's reply lines are looked at; the
// commands, which carry the credentials, are only tested for the AUTH verb and
// never kept, and nothing at all is passed on.
int WatchDialogue(CURL*, curl_infotype type, char* data, std::size_t size, void* context) {
  Dialogue& dialogue = *static_cast<Dialogue*>(context);
  const std::string_view text(data, size);
  if (type == CURLINFO_HEADER_OUT && StartsWithIgnoringAsciiCase(text, "AUTH ")) {
    dialogue.authSent = true;
  } else if (type == CURLINFO_HEADER_IN && dialogue.authSent) {
    // A final reply line: the code and then a blank or the line's end.
    const bool final235 = text.substr(0, 3) == "235" && (text.size() == 3 || text[3] != '-');
    dialogue.authAccepted = dialogue.authAccepted || final235;
  }
  return 0;
}

// Runs after the connection is made (greeting, EHLO, STARTTLS, AUTH) and before
// the first command of the transaction: a login that did not happen ends the
// session here, before anything is sent in its name.
int CheckLogin(void* context, char*, char*, int, int) {
  const Dialogue& dialogue = *static_cast<const Dialogue*>(context);
  return dialogue.loginRequired && !dialogue.authAccepted ? CURL_PREREQFUNC_ABORT
                                                          : CURL_PREREQFUNC_OK;
}

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* context) {
  Dialogue& dialogue = *static_cast<Dialogue*>(context);
  const std::size_t length = std::min(size * count, dialogue.upload.size());
  std::memcpy(buffer, dialogue.upload.data(), length);
  dialogue.upload.remove_prefix(length);
  return length;
}

// The reply to NOOP is the only text the server sends that libcurl would hand
// on as data; it is not wanted.
std::size_t DiscardData(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The recipients as libcurl takes them; null when the list cannot be made.
CurlList RecipientList(std::span<const std::string> recipients) {
  CurlList list;
  for (const std::string& recipient : recipients) {
    curl_slist* const longer = curl_slist_append(list.get(), recipient.c_str());
    if (longer == nullptr) {
      return nullptr;
    }
    static_cast<void>(list.release());
    list.reset(longer);
  }
  return list;
}

// Checked again here, where they become commands.
bool IsEnvelope(const OutgoingMail& mail) {
  return IsMailAddress(mail.sender) && !mail.recipients.empty() &&
         std::all_of(mail.recipients.begin(), mail.recipients.end(),
                     [](const std::string& recipient) { return IsMailAddress(recipient); });
}

}  // namespace

bool RunSession(const SessionPlan& plan) {
  if (!IsConnectable(plan.host, plan.endpoint.port) ||
      (plan.mail != nullptr && !IsEnvelope(*plan.mail))) {
    return false;
  }
  const CurlEasy handle = NewCurlEasy();
  if (!handle) {
    return false;
  }
  CURL* const curl = handle.get();
  Dialogue dialogue;
  dialogue.loginRequired = plan.login != nullptr;
  const long replySeconds = static_cast<long>(ReplyTimeout().count());

  CurlOptions set(curl);
  SetConnectionOptions(set, plan.endpoint.implicitTls ? "smtps" : "smtp", plan.host,
                       plan.endpoint.port, plan.connectTimeout);
  set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  set(CURLOPT_FORBID_REUSE, 1L);
  set(CURLOPT_SERVER_RESPONSE_TIMEOUT, replySeconds);
  // A server that stops taking the message is bounded the same way.
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, replySeconds);
  set(CURLOPT_USE_SSL,
      static_cast<long>(plan.endpoint.startTls && !plan.endpoint.implicitTls ? CURLUSESSL_ALL
                                                                             : CURLUSESSL_NONE));
  set(CURLOPT_VERBOSE, 1L);
  set(CURLOPT_DEBUGFUNCTION, &WatchDialogue);
  set(CURLOPT_DEBUGDATA, static_cast<void*>(&dialogue));
  set(CURLOPT_PREREQFUNCTION, &CheckLogin);
  set(CURLOPT_PREREQDATA, static_cast<void*>(&dialogue));
  set(CURLOPT_WRITEFUNCTION, &DiscardData);

  std::string username;
  std::string password;
  if (plan.login != nullptr) {
    username = plan.login->username;
    password = plan.login->password;
    set(CURLOPT_USERNAME, username.c_str());
    set(CURLOPT_PASSWORD, password.c_str());
  }

  CurlList recipients;
  std::string sender;
  if (plan.mail != nullptr) {
    recipients = RecipientList(plan.mail->recipients);
    if (!recipients) {
      return false;
    }
    sender = plan.mail->sender;
    dialogue.upload = plan.mail->message;
    set(CURLOPT_MAIL_FROM, sender.c_str());
    set(CURLOPT_MAIL_RCPT, recipients.get());
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(plan.mail->message.size()));
    set(CURLOPT_READFUNCTION, &ReadUpload);
    set(CURLOPT_READDATA, static_cast<void*>(&dialogue));
  } else {
    set(CURLOPT_CUSTOMREQUEST, "NOOP");
    set(CURLOPT_NOBODY, 1L);
  }

  if (!set.AllTaken() || curl_easy_perform(curl) != CURLE_OK) {
    return false;
  }
  return plan.login == nullptr || dialogue.authAccepted;
}

}  // namespace smtpclient
