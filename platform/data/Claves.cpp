#include "Claves.h"

#include <sodium.h>

namespace claves {

namespace {

// libsodium must be set up once before its first use; it says -1 only when
// the system gives it no randomness.
bool listo()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

constexpr unsigned long long kPasadas = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemoria = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The stored text as the library reads it: NUL-terminated and shorter than
// its buffer; none for a text that cannot be one of its hashes.
std::optional<QByteArray> comoHash(const QString& guardada)
{
    if (!EsCifrada(guardada))
        return std::nullopt;
    QByteArray h = guardada.toLatin1();
    if (h.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return std::nullopt;
    return h;
}

}  // namespace

std::optional<QString> Cifrar(const QString& clave)
{
    if (!listo())
        return std::nullopt;
    const QByteArray texto = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()), kPasadas, kMemoria) != 0)
        return std::nullopt;
    return QString::fromLatin1(hash);
}

bool EsCifrada(const QString& guardada)
{
    return guardada.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
           || guardada.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool Coincide(const QString& tecleada, const QString& guardada)
{
    if (!EsCifrada(guardada))
        return tecleada == guardada;
    const std::optional<QByteArray> h = comoHash(guardada);
    if (!h || !listo())
        return false;
    const QByteArray texto = tecleada.toUtf8();
    return crypto_pwhash_str_verify(h->constData(), texto.constData(), quint64(texto.size())) == 0;
}

bool PorRenovar(const QString& guardada)
{
    if (!EsCifrada(guardada))
        return true;
    const std::optional<QByteArray> h = comoHash(guardada);
    // A text that only looks like a hash matches nothing, and so is never
    // checked well enough to be stored again.
    if (!h || !listo())
        return false;
    return crypto_pwhash_str_needs_rehash(h->constData(), kPasadas, kMemoria) != 0;
}

}  // namespace claves
