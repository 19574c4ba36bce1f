/*
 * Runs one HTTP GET to its end inside a private event loop and returns the body. Get refuses
 * unusable parts, builds the address, sends the request and waits; the size limit and the deadline
 * both end the wait by aborting the reply, which makes it finish. Failures all come back as an
 * empty string, so a caller can't tell them from a successful answer without a body.
 */
#include "platform/desktop/QtHttpClient.h"

#include "core/lang/Version.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace cf::platform {

namespace {

QString qt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// http://host/path?query, or an invalid address when the parts do not make one.
QUrl buildUrl(const std::string& host, const std::string& path, const HttpQuery& query) {
    QUrl url(QStringLiteral("http://") + qt(host), QUrl::StrictMode);
    // A host that brings its own path, such as "name/x", is refused here, so only the path
    // argument decides what is asked for.
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty()) return {};
    // In decoded mode a percent sign is an ordinary character: "/a%20b" goes out as "/a%2520b".
    url.setPath(qt(path), QUrl::DecodedMode);
    if (!query.empty()) {
        // QUrlQuery expects encoded text, so keys and values are encoded first; the value "a&b"
        // becomes "a%26b" and can't split into two items.
        QUrlQuery q;
        for (const auto& [key, value] : query)
            q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(qt(key))),
                           QString::fromLatin1(QUrl::toPercentEncoding(qt(value))));
        url.setQuery(q);
    }
    return url;
}

} // namespace

QtHttpClient::QtHttpClient(HttpLimits limits) : limits_(limits) {}

std::string QtHttpClient::Get(const std::string& host, const std::string& path,
                              const HttpQuery& query) {
    if (!QCoreApplication::instance()) return {};
    if (!Is_Plain_Host(host) || path.empty() || path.front() != '/') return {};
    const QUrl url = buildUrl(host, path, query);
    if (!url.isValid()) return {};

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy); // none from the environment either
    QNetworkRequest request(url);
    request.setRawHeader("Accept", kHttpAccept);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kHttpUserAgent));
    // A redirect then arrives as a plain 3xx answer, which the status check below turns into a
    // failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool failed = false;
    QByteArray body;
    const auto cap = static_cast<qsizetype>(limits_.maxBodyBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // Checked while data arrives, so an oversized body stops the transfer early. A body of
        // exactly the limit still passes.
        if (body.size() > cap && !failed) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The whole request, name lookup and connection included, is bounded; the reply's own
    // transfer time-out would only bound the silences.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    deadline.start(static_cast<int>(limits_.totalTimeoutMs));
    // A reply that has already finished will not call quit again, and the loop would then run
    // until the deadline. Clicks and keys wait until the loop ends.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // Fetches what came after the last readyRead, hence the second size check below; an aborted
    // reply is already closed.
    if (reply->isOpen()) body += reply->readAll();
    // Without any HTTP answer the attribute is empty and the status is 0, which fails the range
    // check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !failed && reply->error() == QNetworkReply::NoError && status >= 200 &&
                    status <= 299 && body.size() <= cap;
    delete reply;
    if (!ok) return {};
    return body.toStdString();
}

} // namespace cf::platform
