// Fixtures of the administration tests: companies, users and invoices with
// their lines and payments written directly, and the signed-in values.
#pragma once

#include "Claves.h"
#include "TestStore.h"
#include "mVblesGlobales.h"
#include "msgbox.h"

#include <QComboBox>
#include <QListWidget>
#include <QtTest>

namespace adm {

void empresa(const teststore::Target& t, int codigo, const QString& nombre, const QString& costeo = "PromedioPonderado");

void usuario(const teststore::Target& t, int emp, const QString& codigo, const QString& nombre, const QString& clave = "clave",
             const QString& nivel = "Asistente");

// An NCF range 1 to 100 of branch sucursal.
void rango(const teststore::Target& t, const QString& descripcion, int consecutivo, const QString& sucursal = "1",
           const QString& prefijo = "A01");

// A header with one line and one payment; ventas false writes a purchase.
void factura(const teststore::Target& t, bool ventas, int emp, int numero, const QString& usu = "1",
             const QString& estado = "Sin Cancelar");

// Whether the user's stored password is a hash of clave, never clave as
// typed.
bool claveGuardada(const teststore::Target& t, const QString& donde, const QString& clave);

int contar(const teststore::Target& t, const QString& tabla, const QString& donde = "1=1");

// Headers, lines and payments of sales (or purchases) of a company, as
// "header/lines/payments".
QString facturas(const teststore::Target& t, bool ventas, int emp);

// The seed administrator of company 1 signed in, with the level and the
// password given, which the store holds too when it is open: the gate reads
// them from there.
void sesion(int nivel = 0, const QString& clave = "1234");

// Message boxes answered: questions by respuesta, the password prompt by
// clave.
void responder(MsgResult respuesta = MsgResult::Yes, const QString& clave = "1234");

// The texts of the message boxes shown, without the password prompts.
QStringList mensajes();

void elegir(QListWidget* l, const QString& texto);

QStringList textos(const QListWidget* l);

}  // namespace adm
