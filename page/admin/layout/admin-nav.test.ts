import { describe, expect, it } from "vitest";
import { adminNavItems, isEntryActive, isTargetActive } from "./admin-nav";

const active = (pathname: string) => adminNavItems.filter((entry) => isEntryActive(entry, pathname)).map((entry) => entry.label);

describe("the navigation's active state", () => {
  it.each([
    ["/admin/clientes/follow-up", ["Clientes"]],
    ["/admin/models/catalog/12", ["Modelos"]],
    ["/admin/espacos/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b", ["Espaços de Trabalho"]],
    ["/admin/releases", ["Aplicativo"]],
    ["/admin/dashboard", ["Dashboard"]],
    ["/admin/espacosx", []],
    ["/admin", []],
  ])("on %s", (pathname, labels) => {
    expect(active(pathname)).toEqual(labels);
  });

  it.each([
    ["/admin/models/catalog", "/admin/models/catalog", true],
    ["/admin/models/catalog", "/admin/models/catalog/12", true],
    ["/admin/models/catalog", "/admin/models/catalogo", false],
    ["/admin/clientes/todos", "/admin/clientes/follow-up", false],
  ])("%s is active on %s: %s", (target, pathname, expected) => {
    expect(isTargetActive(target, pathname)).toBe(expected);
  });
});
