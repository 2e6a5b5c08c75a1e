import { describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { pickHandler, type PushHandlerMap } from "../core/push/bindings";
import { companyChannelHandlers, companyUserChannelHandlers, provideCompanyEventDelegates, userChannelHandlers, type CompanyEventContext } from "./company-events";
import { createReportThrottle } from "./last-company-report";
import { removalTarget, suggestedEnterpriseOf } from "./removal";
import { roleFlags } from "./role";
import { parseCompanyPivots } from "./user-enterprises";

const company = { id: 5, uuid: "c-uuid", name: "Demo" };

function setup(losing = false) {
  const client = new QueryClient();
  const dispatched: Array<[string, unknown]> = [];
  const lost: unknown[] = [];
  const context: CompanyEventContext = {
    queryClient: client,
    company: () => company,
    userId: () => 7,
    dispatch: (name, detail) => void dispatched.push([name, detail]),
    loseCompany: (payload) => lost.push(payload),
    isLosingCompany: () => losing,
  };
  const invalidated: unknown[] = [];
  vi.spyOn(client, "invalidateQueries").mockImplementation(async (filters) => {
    invalidated.push(filters?.queryKey);
  });
  vi.spyOn(client, "refetchQueries").mockImplementation(async () => undefined);
  return { client, context, dispatched, lost, invalidated };
}

// The company channel binds each listed name; the other two pick by name with or without the dot.
const call = (map: PushHandlerMap, name: string, payload: unknown) => (pickHandler(map, name) as (data: unknown) => void)(payload);

describe("company channel", () => {
  it("takes environment updates under their plain name only, deletions under both", () => {
    const { context, dispatched } = setup();
    const map = companyChannelHandlers(context);
    expect(map[".environment.updated"]).toBeUndefined();
    call(map, "environment.updated", { environment: { id: 3, name: "X" } });
    call(map, ".environment.deleted", { environment_id: "4" });
    call(map, "environment.deleted", {});
    expect(dispatched).toEqual([
      ["vorn:environment-updated", { id: 3, name: "X" }],
      ["vorn:environment-deleted", { id: 4 }],
    ]);
  });

  it("changes a member's role in the cached lists, and the user's own role too", () => {
    const { client, context, invalidated } = setup();
    client.setQueryData(["enterprise-members", 5], [{ user: { id: 7, role: "member" } }, { user: { id: 8, role: "member" } }]);
    client.setQueryData(["role", "5"], "member");
    const map = companyChannelHandlers(context);
    call(map, "enterprise.member.role.updated", { user_id: 8, role: "manager" });
    expect(client.getQueryData(["role", "5"])).toBe("member");
    call(map, ".enterprise.member.role.updated", { user_id: "7", role: "owner" });
    expect(client.getQueryData(["enterprise-members", 5])).toEqual([{ user: { id: 7, role: "owner" } }, { user: { id: 8, role: "manager" } }]);
    expect(client.getQueryData(["role", "5"])).toBe("owner");
    expect(invalidated).toContainEqual(["role", "5"]);
  });

  it("hands restored cards and deleted columns to the features that own them", () => {
    const { context, invalidated } = setup();
    const cardRestored = vi.fn();
    const pipelineDeleted = vi.fn();
    const undo = provideCompanyEventDelegates({ cardRestored, pipelineDeleted });
    const map = companyChannelHandlers(context);
    call(map, "card.restored", { card: { id: 9 } });
    call(map, "pipeline.deleted", { environment_id: 3, pipeline_id: "12" });
    undo();
    call(map, "card.restored", { card: { id: 10 } });
    expect(cardRestored).toHaveBeenCalledTimes(1);
    expect(pipelineDeleted).toHaveBeenCalledWith(3, 12);
    expect(invalidated).toContainEqual(["trash", "c-uuid"]);
    expect(invalidated).toContainEqual(["cardDataV2"]);
  });
});

describe("trash refreshes", () => {
  it.each([
    ["company", "card.deleted", { card_id: 4 }],
    ["company", ".card.restored", { card_id: 4 }],
    ["company", "pipeline.deleted", { environment_id: 3, pipeline_id: 12 }],
    ["company", "pipeline.restored", { pipeline: { id: 12, environment_id: 3 } }],
    ["company", "environment.deleted", { environment_id: 3 }],
    ["company", ".environment.restored", { environment: { id: 3 } }],
    ["company", "note.deleted", { id: 2 }],
    ["company", "note.updated", { id: 2 }],
    // a private environment's events reach its readers on their own channel
    ["company-user", "environment.restored", { environment: { id: 3 } }],
    ["company-user", "environment.deleted", { environment_id: 3 }],
  ] as const)("%s channel: %s asks the trash for a refresh", (channel, name, payload) => {
    const { context } = setup();
    const trashChanged = vi.fn();
    const undo = provideCompanyEventDelegates({ trashChanged });
    const map = channel === "company" ? companyChannelHandlers(context) : companyUserChannelHandlers(context);
    call(map, name, payload);
    undo();
    expect(trashChanged).toHaveBeenCalledExactlyOnceWith("c-uuid");
  });

  it("a card deletion without its id asks nothing", () => {
    const { context } = setup();
    const trashChanged = vi.fn();
    const undo = provideCompanyEventDelegates({ trashChanged });
    call(companyChannelHandlers(context), "card.deleted", {});
    undo();
    expect(trashChanged).not.toHaveBeenCalled();
  });
});

describe("company-user channel", () => {
  it("starts the loss of the company on removal, unless a loss is already shown", () => {
    const first = setup();
    call(companyUserChannelHandlers(first.context), "enterprise.role.updated", { removed: true, suggested_enterprise: { id: 6, uuid: "d" } });
    expect(first.lost).toHaveLength(1);
    const second = setup(true);
    call(companyUserChannelHandlers(second.context), ".enterprise.role.updated", { is_deleted: true });
    call(companyUserChannelHandlers(second.context), "enterprise.role.updated", { role: "owner" });
    expect(second.lost).toHaveLength(0);
    expect(second.client.getQueryData(["role", "5"])).toBeUndefined();
  });

  it("takes a private environment's events as the company channel does", () => {
    const { context, dispatched } = setup();
    const pipelineDeleted = vi.fn();
    const undo = provideCompanyEventDelegates({ pipelineDeleted });
    const map = companyUserChannelHandlers(context);
    call(map, "environment.updated", { environment: { id: 3, name: "Financeiro" } });
    call(map, ".environment.deleted", { environment_id: 3 });
    call(map, "pipeline.deleted", { environment_id: 3, pipeline_id: 12 });
    undo();
    expect(dispatched).toEqual([
      ["vorn:environment-updated", { id: 3, name: "Financeiro" }],
      ["vorn:environment-deleted", { id: 3 }],
    ]);
    expect(pipelineDeleted).toHaveBeenCalledWith(3, 12);
  });

  it("sets the role that changed", () => {
    const { client, context } = setup();
    call(companyUserChannelHandlers(context), "enterprise.role.updated", { role: { role_name: "Gerente" } });
    expect(roleFlags(client.getQueryData(["role", "5"]) as never).isManager).toBe(true);
  });
});

describe("user channel", () => {
  it.each<[string, boolean]>([
    ["completed", true],
    ["failed", true],
    ["running", false],
  ])("a bulk action %s reaches the waiter; refreshes the lists: %s", (status, refreshes) => {
    const { context, invalidated } = setup();
    const bulkActionCompleted = vi.fn();
    const undo = provideCompanyEventDelegates({ bulkActionCompleted });
    call(userChannelHandlers(context), "card.bulk_action.completed", { bulk_action_id: 1, status, parent_card_id: 4 });
    undo();
    expect(bulkActionCompleted).toHaveBeenCalledWith(expect.objectContaining({ status }));
    expect(invalidated.some((key) => JSON.stringify(key) === '["subtask",4]')).toBe(refreshes);
  });

  it("relays permission changes to the current environment", () => {
    const { context, dispatched } = setup();
    call(userChannelHandlers(context), "environment.permission.updated", { environment_id: 3, role_environment: null });
    expect(dispatched).toEqual([["vorn:environment-permission-updated", { id: 3, role_environment: null }]]);
  });
});

describe("reports of the last company", () => {
  it("sends one report per uuid in five seconds, another uuid at once", () => {
    let now = 0;
    const due = createReportThrottle(() => now);
    expect(due("a")).toBe(true);
    now = 4000;
    expect(due("a")).toBe(false);
    expect(due("b")).toBe(true);
    expect(due("a")).toBe(true);
    now = 9100;
    expect(due("a")).toBe(true);
  });
});

describe("the target after losing the company", () => {
  it.each<[string, unknown, string]>([
    ["/c/old/e/x/k?task_id=3", { suggested_enterprise: { id: 6, uuid: "new" } }, "/c/new/e/x/k?task_id=3"],
    ["/manage-enterprises", { data: { suggested_enterprise: { id: 6, uuid: "new" } } }, "/c/new"],
    ["/c/old/notes", { suggested_enterprise: { id: 6 } }, "/onboarding"],
    ["/c/old/notes", null, "/onboarding"],
  ])("from %s with %j goes to %s", (path, payload, target) => {
    expect(removalTarget(path, suggestedEnterpriseOf(payload))).toBe(target);
  });

  it.each<[unknown, Partial<ReturnType<typeof roleFlags>>]>([
    [{ role_name: "Proprietário" }, { isOwner: true, isAdmin: true }],
    ["member_alt", { isMember: true }],
    ["GERENTE", { isManager: true }],
    ["guest", { isOwner: false, isManager: false, isMember: false }],
  ])("role %j", (role, flags) => {
    expect(roleFlags(role as never)).toMatchObject(flags);
  });
});

describe("the user's companies", () => {
  it("keeps pivots with a usable company and their role", () => {
    expect(
      parseCompanyPivots({
        enterprise_pivot: [
          { enterprise: { id: "3", uuid: "u3", name: "A" }, enterprise_id: 3, role: "owner" },
          { enterprise: { id: 4, name: "no uuid" }, enterprise_id: 4, role: "member" },
          "junk",
        ],
      }),
    ).toEqual([{ enterprise: { id: 3, uuid: "u3", name: "A" }, enterprise_id: 3, role: "owner" }]);
    expect(parseCompanyPivots({ enterprise_pivot: "none" })).toEqual([]);
  });
});
