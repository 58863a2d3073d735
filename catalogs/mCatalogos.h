// The openers of the catalog windows, above them: the lists of articles,
// clients and suppliers and the stock card, for the main window and tests.
#pragma once

// Registers the openers of the main window's items "articulos", "clientes",
// "proveedores" (menu and toolbar) and "kardex" (fMenu). Once, at start.
void RegistrarMenusCatalogos();

// Opening the lists.
void AbrirAdmArticulos();
void AbrirAdmClientes();
void AbrirAdmProveedores();
void AbrirKardex();
