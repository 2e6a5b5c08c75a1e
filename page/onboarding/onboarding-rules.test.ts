import { describe, expect, it } from "vitest";
import { environmentBody } from "./environment-body";
import { parseOnboardingStatus, type OnboardingStatus } from "./onboarding-status";
import { activeSteps, completedKeys, decideResume, resumeStep, stageOf, type StepKey } from "./steps";
import { isInviteEmail } from "./steps/invite-email";
import { moveItem } from "./steps/StageList";
import { withInvite } from "./wizard-state";
import { cancellableCompany } from "./cancellable-company";
import { parseAllEnterprises } from "../companies";

const status = (fields: Partial<OnboardingStatus>): OnboardingStatus => ({ is_completed: false, ...fields });

describe("resume rule", () => {
  it.each([
    ["update_enterprise", "usage_type"],
    ["invite_member", "invite_member"],
    ["create_environment", "create_environment"],
    ["completed", "tips"],
    ["", "welcome"],
    ["something_else", "welcome"],
  ])("stage %j resumes at %s", (stage, step) => expect(resumeStep(stage)).toBe(step));

  it.each([
    [{ next_stage: "invite_member", onboarding: { stage: "update_enterprise" } }, "invite_member"],
    [{ onboarding: { stage: "create_environment" } }, "create_environment"],
    [{ completed: "pending" }, "completed"],
    [{}, ""],
  ])("stage of %j is %j", (fields, stage) => expect(stageOf(status(fields))).toBe(stage));

  const steps = activeSteps(status({}));
  it.each<[string, StepKey | null, boolean, boolean, StepKey | null]>([
    ["no step in the address", null, false, false, "invite_member"],
    ["no step, welcome flag set", null, true, false, "welcome"],
    ["the resume step itself", "invite_member", false, true, null],
    ["a step after it", "create_environment", false, false, "invite_member"],
    ["a step before it on the first evaluation", "usage_type", false, true, "invite_member"],
    ["a step before it later on", "usage_type", false, false, null],
    ["the welcome step with the flag", "welcome", true, true, "welcome"],
  ])("stage invite_member, %s", (_what, address, flag, first, goTo) => {
    expect(decideResume(steps, status({ next_stage: "invite_member" }), address, flag, first).goTo).toBe(goTo);
  });

  it("moves the environment step back to the usage-type step while the stage is update_enterprise", () => {
    expect(decideResume(steps, status({ next_stage: "update_enterprise" }), "create_environment", false, true).goTo).toBe("usage_type");
  });

  it("drops ignored steps and marks completed ones", () => {
    const s = status({ invite_member: "ignore", update_enterprise: "completed" });
    const active = activeSteps(s);
    expect(active.map((x) => x.key)).toEqual(["welcome", "usage_type", "update_enterprise", "create_environment", "tips"]);
    expect([...completedKeys(active, 1, s)].sort()).toEqual(["update_enterprise", "usage_type", "welcome"].sort());
  });

  it("reads the service's status answer, wrapped or not", () => {
    const raw = { is_completed: false, next_stage: "invite_member", onboarding: { stage: "invite_member" }, completed: "incomplete", invite_member: "pending" };
    expect(parseOnboardingStatus(raw)).toMatchObject(raw);
    expect(parseOnboardingStatus({ data: raw }).next_stage).toBe("invite_member");
    expect(parseOnboardingStatus(null).is_completed).toBe(false);
  });
});

describe("onboarding request bodies", () => {
  it("sends the environment colour as its light accent, the emoji as photo, stages in order", () => {
    const body = environmentBody({
      name: " Operações ",
      emoji: "🚀",
      color: "roxo",
      pipelines: [
        { name: "Entregue", color: "coral", emoji: "" },
        { name: "Pendente", color: "azul", emoji: "📌" },
        { name: "Outra", color: "#123456", emoji: "" },
      ],
    });
    expect(body).toEqual({
      name: "Operações",
      color: "#7c3aed",
      photo: "🚀",
      pipelines: [
        { name: "Entregue", sort: 0, color: "#e11d48" },
        { name: "Pendente", sort: 1, photo: "📌" },
        { name: "Outra", sort: 2, color: "#123456" },
      ],
    });
  });

  it("leaves photo out without an emoji and sends no stages until they are edited", () => {
    expect(environmentBody({ name: "A", emoji: "", color: "azul", pipelines: [] })).toEqual({ name: "A", color: "#2563eb", pipelines: [] });
  });

  it("reorders stages so that sort follows the new order", () => {
    const moved = moveItem(["a", "b", "c"], 2, 0);
    expect(moved).toEqual(["c", "a", "b"]);
    expect(environmentBody({ name: "A", emoji: "", color: "azul", pipelines: moved.map((name) => ({ name, color: "azul", emoji: "" })) }).pipelines.map((p) => [p.name, p.sort])).toEqual([
      ["c", 0],
      ["a", 1],
      ["b", 2],
    ]);
  });

  it.each([
    ["ana@empresa.com", true],
    ["ana@empresa", false],
    ["ana empresa@x.com", false],
    ["@x.com", false],
  ])("invite e-mail %j valid: %s", (email, valid) => expect(isInviteEmail(email)).toBe(valid));

  it("lists the same e-mail once, but another case twice", () => {
    const once = withInvite(withInvite([], "a@x.com", "member"), "a@x.com", "owner");
    expect(once).toEqual([{ email: "a@x.com", role: "member" }]);
    expect(withInvite(once, "A@x.com", "member")).toHaveLength(2);
  });
});

describe("the company the cancel button may delete", () => {
  const company = (id: number, uuid: string, name: string) => ({ id, uuid, name });
  const finished = company(1, "11111111-1111-4111-8111-111111111111", "Acabada");
  const onboarding = company(2, "22222222-2222-4222-8222-222222222222", "P&D");
  const incomplete = { is_completed: false };

  it.each([
    ["the current company while its onboarding runs", { current: onboarding, status: incomplete, pending: [onboarding], wizardUuid: undefined }, onboarding],
    ["nothing while the current company's status is unknown", { current: onboarding, status: undefined, pending: [onboarding], wizardUuid: undefined }, null],
    ["nothing when the current company finished", { current: finished, status: { is_completed: true }, pending: [], wizardUuid: undefined }, null],
    ["never a finished company without a current one", { current: null, status: undefined, pending: [], wizardUuid: undefined }, null],
    ["the pending company the wizard names", { current: null, status: undefined, pending: [onboarding], wizardUuid: onboarding.uuid }, onboarding],
    ["not another pending company", { current: null, status: undefined, pending: [onboarding], wizardUuid: finished.uuid }, null],
  ])("%s", (_case, sources, expected) => {
    expect(cancellableCompany(sources)).toEqual(expected);
  });

  it("reads finished and pending companies from the company list answer", () => {
    const answer = { data: { enterprises: { data: [finished, { name: "no uuid" }] }, enterprises_pending: { data: [onboarding] } } };
    expect(parseAllEnterprises(answer)).toEqual({ enterprises: [finished], pending: [onboarding] });
    expect(parseAllEnterprises({})).toEqual({ enterprises: [], pending: [] });
  });
});
