/*
 * Hashes, recognises and checks stored passwords with libsodium, and compares two texts in steady
 * time; each entry point first makes sure the library is initialised and fails closed, with an
 * empty hash or false, when it is not.
 */
#include "common/password.h"

#include <sodium.h>

namespace {
bool ensureSodium()
{
    // A function-local static, so sodium_init runs once, on first use, and its outcome is kept for
    // every later call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

namespace Password {

QString hash(const QString &password)
{
    if (!ensureSodium())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string into this buffer, which fromLatin1
    // then reads up to that NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyHash(const QString &stored, const QString &password)
{
    // Legacy plain-text values are rejected here rather than passed to libsodium.
    if (!ensureSodium() || !isHash(stored))
        return false;
    // Hash strings are ASCII, so Latin-1 gives the bytes as stored.
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool equalConstantTime(const QString &a, const QString &b)
{
    if (!ensureSodium())
        return false;
    // Compare fixed-size digests so that neither the length nor the position of
    // the first difference shows in the time taken.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char *>(ua.constData()),
                       static_cast<unsigned long long>(ua.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char *>(ub.constData()),
                       static_cast<unsigned long long>(ub.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

} // namespace Password
