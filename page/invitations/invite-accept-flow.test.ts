import { AxiosError, AxiosHeaders } from "axios";
import { describe, expect, it, vi } from "vitest";
import type { Enterprise, LastEnterprise } from "../companies";
import { acceptInvitation, isWrongAccount, pollAcceptedCompany, POLL_ATTEMPTS } from "./invite-accept-flow";

const company: Enterprise = { id: 1, uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b", name: "Demo" };

function answered(status: number, data: unknown): AxiosError {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError("Request failed", "ERR_BAD_REQUEST", config, {}, { status, statusText: "", data, headers: {}, config });
}

describe("accepting an invitation", () => {
  it("counts only the service's answer as accepted", async () => {
    expect(await acceptInvitation("u", async () => company)).toEqual({ kind: "accepted", company });
    expect(await acceptInvitation("u", () => Promise.reject(new AxiosError("Network Error", "ERR_NETWORK")))).toEqual({ kind: "unconfirmed" });
    expect(await acceptInvitation("u", () => Promise.reject(answered(403, { message: " Este convite foi enviado para outro e-mail. " })))).toEqual({
      kind: "refused",
      message: "Este convite foi enviado para outro e-mail.",
    });
    expect(await acceptInvitation("u", () => Promise.reject(answered(410, { error: "expirado" })))).toEqual({ kind: "refused", message: "expirado" });
  });

  it("after a lost answer, confirms through the last-company reference or gives up after three tries", async () => {
    const wait = vi.fn(async () => undefined);
    const confirmed: LastEnterprise = { uuid: null, id: null, invite_accepted: true, invited_enterprise: company };
    const nothing: LastEnterprise = { uuid: null, id: null };
    const second = vi.fn<() => Promise<LastEnterprise>>().mockResolvedValueOnce(nothing).mockResolvedValueOnce(confirmed);
    expect(await pollAcceptedCompany(second, wait, () => true)).toEqual(company);
    expect(second).toHaveBeenCalledTimes(2);

    const never = vi.fn<() => Promise<LastEnterprise>>().mockRejectedValue(new Error("offline"));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(await pollAcceptedCompany(never, wait, () => true)).toBeNull();
    expect(never).toHaveBeenCalledTimes(POLL_ATTEMPTS);
  });

  it("stops polling once the page has moved on", async () => {
    const lookup = vi.fn(async (): Promise<LastEnterprise> => ({ uuid: null, id: null }));
    expect(await pollAcceptedCompany(lookup, async () => undefined, () => false)).toBeNull();
    expect(lookup).not.toHaveBeenCalled();
  });

  it.each([
    ["a@x.com", "A@X.com ", false],
    ["a@x.com", "b@x.com", true],
    [null, "b@x.com", false],
  ])("invited %s, signed in as %s: wrong account %s", (invited, user, wrong) => expect(isWrongAccount(invited, user)).toBe(wrong));
});
