import { describe, expect, it } from "vitest";
import { anyFilter, clientParams, type ClientFilters } from "./client-params";
import { onboardingBadge, parseClient, shownStatus, statusOfSegment } from "./client-records";

const none: ClientFilters = { search: "", createdFrom: "", createdTo: "", page: 1 };

describe("client list parameters", () => {
  it.each([
    ["nothing chosen", none, { page: 1, per_page: 50 }],
    ["a search with blanks around it", { ...none, search: "  ana  " }, { search: "ana", page: 1, per_page: 50 }],
    ["a blank search", { ...none, search: "   " }, { page: 1, per_page: 50 }],
    [
      "every filter",
      { search: "x", status: "follow_up", onboardingStage: "verify_phone", createdFrom: "2026-01-01", createdTo: "2026-01-31", page: 3 },
      { search: "x", status: "follow_up", onboarding_stage: "verify_phone", created_from: "2026-01-01", created_to: "2026-01-31", page: 3, per_page: 50 },
    ],
  ] as const)("%s", (_case, filters, params) => {
    expect(clientParams(filters as ClientFilters)).toEqual(params);
  });

  it("knows when a filter narrows the list", () => {
    expect(anyFilter(none)).toBe(false);
    expect(anyFilter({ ...none, onboardingStage: "completed" })).toBe(true);
    expect(anyFilter({ ...none, createdTo: "2026-01-01" })).toBe(true);
  });
});

describe("client records", () => {
  it.each([
    ["todos", undefined],
    ["qualquer-coisa", undefined],
    ["follow-up", "follow_up"],
    ["novo-cliente", "novo_cliente"],
  ])("the segment %s selects %s", (segment, key) => {
    expect(statusOfSegment(segment)?.key).toBe(key);
  });

  it("reads a missing or unknown status as a new client, without marking it chosen", () => {
    const client = parseClient({ id: 4, sac_status: "vip" });
    expect(client.sac_status).toBeNull();
    expect(shownStatus(client.sac_status).label).toBe("Novo cliente");
  });

  it.each([
    [{ onboarding_stage: "create_environment", onboarding_completed_at: "2026-01-01 10:00:00" }, { label: "Concluído", done: true }],
    [{ onboarding_stage: "completed", onboarding_completed_at: null }, { label: "Concluído", done: true }],
    [{ onboarding_stage: "verify_phone", onboarding_completed_at: null }, { label: "Verificar telefone", done: false }],
    [{ onboarding_stage: "", onboarding_completed_at: null }, { label: "—", done: false }],
    [{ onboarding_stage: "other", onboarding_completed_at: null }, { label: "—", done: false }],
  ])("the onboarding badge of %j", (client, badge) => {
    expect(onboardingBadge(client)).toEqual(badge);
  });
});
