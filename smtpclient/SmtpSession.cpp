#include "smtpclient/SmtpSession.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "smtpclient/AddressSyntax.h"
#include "smtpclient/AsciiText.h"
#include "smtpclient/CurlConnection.h"
#include "smtpclient/OpenConnection.h"
#include "smtpclient/ReplyTimeout.h"

namespace smtpclient {
namespace {

using Clock = std::chrono::steady_clock;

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

// libcurl's connect time-out would cover its whole connect phase: the greeting,
// EHLO, STARTTLS and AUTH as well. The connect time-out is for opening the
// connection only, so the session watches that itself, and libcurl bounds
// every reply after it by the reply bound.
struct Opening {
  CURL* curl;
  CURLINFO openedAt;  // the time that libcurl notes once the connection is open
  Clock::time_point deadline;
};

// libcurl calls this at least about once a second while the session runs,
// also while it connects.
int AbortUnopenedAfterDeadline(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const Opening& opening = *static_cast<const Opening*>(context);
  curl_off_t openedAt = 0;
  if (curl_easy_getinfo(opening.curl, opening.openedAt, &openedAt) != CURLE_OK) {
    return 1;
  }
  return openedAt == 0 && Clock::now() >= opening.deadline ? 1 : 0;
}

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* context) {
  Dialogue& dialogue = *static_cast<Dialogue*>(context);
  const std::size_t length = std::min(size * count, dialogue.upload.size());
  std::memcpy(buffer, dialogue.upload.data(), length);
  dialogue.upload.remove_prefix(length);
  return length;
}

// Whatever libcurl would hand on as data goes nowhere: the client writes
// nothing.
std::size_t DiscardData(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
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

  // With implicit TLS the connection is open once the handshake is done.
  Opening opening{
      curl, plan.endpoint.implicitTls ? CURLINFO_APPCONNECT_TIME_T : CURLINFO_CONNECT_TIME_T, {}};

  CurlOptions set(curl);
  CurlList routes;
  SetConnectionOptions(set, routes, plan.endpoint.implicitTls ? "smtps" : "smtp", plan.host,
                       plan.endpoint.port);
  set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // libcurl's own bound is put out of the way: the opening deadline and the
  // reply bound end every step of its connect phase long before it.
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::numeric_limits<int>::max()));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &AbortUnopenedAfterDeadline);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(&opening));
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
    recipients = NewCurlList(plan.mail->recipients);
    if (!recipients) {
      return false;
    }
    sender = plan.mail->sender;
    dialogue.upload = plan.mail->message;
    // Closed, with QUIT, as soon as the transfer is done.
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_MAIL_FROM, sender.c_str());
    set(CURLOPT_MAIL_RCPT, recipients.get());
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(plan.mail->message.size()));
    set(CURLOPT_READFUNCTION, &ReadUpload);
    set(CURLOPT_READDATA, static_cast<void*>(&dialogue));
  } else {
    // The connect phase ends with the reply to AUTH, and that reply alone
    // decides: no command follows it but QUIT. A connection made only to
    // connect is never reused; libcurl keeps it open for the handle and
    // closes it without a word, so the QUIT is said here.
    set(CURLOPT_CONNECT_ONLY, 1L);
  }

  if (!set.AllTaken()) {
    return false;
  }
  opening.deadline = Clock::now() + OpeningTimeout(plan.connectTimeout);
  if (curl_easy_perform(curl) != CURLE_OK) {
    return false;
  }
  if (plan.mail == nullptr) {
    if (std::optional<OpenConnection> connection = OpenConnection::Of(curl)) {
      connection->Quit();
    }
  }
  return plan.login == nullptr || dialogue.authAccepted;
}

}  // namespace smtpclient
