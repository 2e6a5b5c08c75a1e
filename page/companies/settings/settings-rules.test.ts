import { AxiosError, AxiosHeaders } from "axios";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "../../core/ui/toast";
import { COUNTRIES, countryOfDdi, ddiOf } from "./countries";
import { deletionConfirmed } from "./delete-confirmation";
import { showForbiddenToast, showForbiddenToastFor403 } from "./forbidden-toast";
import { currentSettingsKey, settingsMenuKeys } from "./settings-menu";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

function answered(status: number, data: unknown) {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError("Request failed", String(status), config, null, { status, statusText: "", headers: {}, config, data });
}

describe("refused writes", () => {
  beforeEach(() => vi.mocked(toast.error).mockClear());

  it.each([
    ["a 422 shows the first error of the first field, not the message", answered(422, { message: "Dados inválidos.", errors: { name: ["Nome muito longo."] } }), undefined, "Nome muito longo."],
    ["a 403 shows the message", answered(403, { message: "Só o proprietário." }), undefined, "Só o proprietário."],
    ["a 403 without text shows the fallback", answered(403, {}), "Sem acesso ao campo", "Sem acesso ao campo"],
    ["a 403 without text or fallback", answered(403, {}), undefined, "Você não tem permissão para esta ação."],
    ["a 422 without text or fallback", answered(422, null), undefined, "Não foi possível salvar: dado inválido."],
  ])("%s", (_name, error, fallback, shown) => {
    expect(showForbiddenToast(error, fallback)).toBe(true);
    expect(toast.error).toHaveBeenCalledWith(shown);
  });

  it("leaves other failures to the caller and swallows cascaded cancellations", () => {
    expect(showForbiddenToast(answered(500, { message: "boom" }))).toBe(false);
    expect(showForbiddenToastFor403(answered(422, { message: "x" }))).toBe(false);
    expect(showForbiddenToast({ cascadeCancelled: true })).toBe(true);
    expect(toast.error).not.toHaveBeenCalled();
  });
});

describe("settings menu", () => {
  it.each([
    ["owner", { isOwner: true, isManager: false }, ["information", "workspace", "members", "forms", "imports", "exports", "vorn-connect", "whatsapp", "webhooks", "danger-zone"]],
    ["manager", { isOwner: false, isManager: true }, ["information", "members", "forms", "imports", "exports", "vorn-connect", "whatsapp", "webhooks"]],
    ["member or unknown", { isOwner: false, isManager: false }, ["information", "members"]],
  ])("lists for the %s", (_name, role, keys) => {
    expect(settingsMenuKeys(role)).toEqual(keys);
  });

  it("highlights the item named by a path segment, else the information", () => {
    const keys = settingsMenuKeys({ isOwner: true, isManager: false });
    expect(currentSettingsKey("/c/u/settings/danger-zone", keys)).toBe("danger-zone");
    expect(currentSettingsKey("/c/u/settings/forms/12/edit", keys)).toBe("forms");
    expect(currentSettingsKey("/c/u/settings", keys)).toBe("information");
  });
});

describe("workspace fields", () => {
  it("Brazil stores +55 and +55 reads back as Brazil", () => {
    const brazil = COUNTRIES.find((country) => country.code === "BR");
    expect(brazil && ddiOf(brazil)).toBe("+55");
    expect(countryOfDdi("+55")?.code).toBe("BR");
    expect(countryOfDdi("")).toBeUndefined();
  });

  it.each([
    ["Demo", "Demo", true],
    ["Demo ", "Demo", true],
    ["demo", "Demo", false],
    ["Dem", "Demo", false],
    ["", "", false],
  ])("typing %j to delete %j: %s", (typed, name, allowed) => {
    expect(deletionConfirmed(typed, name)).toBe(allowed);
  });
});
