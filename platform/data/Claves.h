// Passwords as the store keeps them: libsodium's Argon2id hash string
// ("$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>", under 128 characters),
// with a random salt of its own, 64 MiB and two passes: about a tenth of a
// second to make or check one, far too slow to guess at. Stores of earlier
// versions hold the password as typed; those are still read.
#pragma once

#include <QString>
#include <optional>

namespace claves {

// The stored form of clave; none when the library cannot make one (out of
// memory), and then nothing may be stored.
std::optional<QString> Cifrar(const QString& clave);

// Whether guardada is a hash rather than a password kept as typed.
bool EsCifrada(const QString& guardada);

// Whether tecleada is the password stored as guardada: a hash is checked by
// the library, a password kept as typed is compared exactly (case and
// blanks count).
bool Coincide(const QString& tecleada, const QString& guardada);

// Whether guardada should be stored again as a fresh hash: kept as typed,
// or hashed with weaker settings than Cifrar uses now.
bool PorRenovar(const QString& guardada);

}  // namespace claves
