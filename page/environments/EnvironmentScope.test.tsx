import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { render, screen, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { EnterpriseContext, type EnterpriseContextValue } from "../companies";
import { queryClient } from "../core/query";
import type { Environment } from "./environment";
import { EnvironmentContext, useEnvironmentContext, type EnvironmentContextValue } from "./environment-context";
import { EnvironmentScope, scopedEnvironmentId } from "./EnvironmentScope";
import { useEnvironmentPermission } from "./permission";
import { ENVIRONMENT_ROLES } from "./roles";

const COMPANY = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const uuidOf = (id: number) => `00000000-0000-4000-8000-${String(id).padStart(12, "0")}`;
const row = (id: number, role: string | null) => ({
  id,
  uuid: uuidOf(id),
  name: `Ambiente ${id}`,
  ...(role ? { role_environment: role, user_permission: { role_environment: role } } : {}),
});

let listed: unknown[] = [];
const reads: string[] = [];
const server = setupServer(
  http.get("*/api/environment/user", () => HttpResponse.json({ environments: listed })),
  http.get("*/api/environment/:uuid/uuid", ({ params }) => {
    reads.push(String(params.uuid));
    return HttpResponse.json({ environment: { ...row(4, "edit"), uuid: String(params.uuid) } });
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
  listed = [];
  reads.length = 0;
});
afterAll(() => server.close());

const company = { enterprise: { id: 5, uuid: COMPANY, name: "Demo" } } as unknown as EnterpriseContextValue;
const written: string[] = [];
function outerValue(environment: Environment | null): EnvironmentContextValue {
  return {
    environment,
    handleEnvironmentChange: () => undefined,
    isDirty: false,
    setIsDirty: () => undefined,
    setEnvironment: () => undefined,
    refreshEnvironment: async () => undefined,
    isRouteEnvironmentResolving: false,
    updateFieldVisibility: (field) => written.push(field),
    getLevelFieldVisibility: () => undefined,
    isChatOpen: false,
    setChatOpen: () => undefined,
  };
}

function Probe() {
  const { environment, settingsReadOnly, updateFieldVisibility } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  return (
    <button type="button" onClick={() => updateFieldVisibility("email", "NONE")}>
      {`${environment?.id ?? "none"}|${hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT) ? "edits" : "locked"}|${settingsReadOnly ? "reads" : "writes"}`}
    </button>
  );
}

function show(outer: Environment | null, ids: number[]) {
  return render(
    <QueryClientProvider client={queryClient}>
      <EnterpriseContext.Provider value={company}>
        <EnvironmentContext.Provider value={outerValue(outer)}>
          <EnvironmentScope environmentIds={ids}>
            <Probe />
          </EnvironmentScope>
        </EnvironmentContext.Provider>
      </EnterpriseContext.Provider>
    </QueryClientProvider>,
  );
}

describe("which environment a card shown elsewhere is judged by", () => {
  it.each([
    ["no tab environment: the card's home", undefined, [3, 2], 3],
    ["the tab's environment when the card is placed there", 2, [3, 2], 2],
    ["another tab environment: the card's home", 9, [3, 2], 3],
    ["a card on no board keeps the tab's", 9, [], undefined],
  ] as const)("%s", (_name, current, ids, expected) => {
    expect(scopedEnvironmentId(current, ids)).toBe(expected);
  });
});

describe("EnvironmentScope", () => {
  it.each([
    ["an owner of the card's board edits", "owner", "2|edits|reads"],
    ["an editor edits", "edit", "2|edits|reads"],
    ["a commenter does not", "comment", "2|locked|reads"],
    ["a viewer does not", "view", "2|locked|reads"],
  ])("with no environment in the tab, %s", async (_name, role, shown) => {
    listed = [row(2, role), row(3, "owner")];
    show(null, [2]);
    expect(await screen.findByRole("button", { name: shown })).toBeTruthy();
  });

  it("stays locked until the role is known, and completes a list row without it from the environment's read", async () => {
    listed = [row(4, null)];
    show(null, [4]);
    expect(screen.getByRole("button").textContent).toBe("none|locked|reads");
    expect(await screen.findByRole("button", { name: "4|edits|reads" })).toBeTruthy();
    expect(reads).toEqual([uuidOf(4)]);
  });

  it("a board the caller cannot see gives no rights", async () => {
    listed = [row(3, "owner")];
    show(null, [2]);
    await waitFor(() => expect(queryClient.getQueryData(["environments", 5])).toBeTruthy());
    expect(screen.getByRole("button").textContent).toBe("none|locked|reads");
  });

  it("keeps the tab's environment, with its settings writes, when the card is placed there", async () => {
    written.length = 0;
    const tab = { ...row(2, "view"), fields: undefined } as unknown as Environment;
    show(tab, [3, 2]);
    const button = screen.getByRole("button", { name: "2|locked|writes" });
    button.click();
    expect(written).toEqual(["email"]);
    expect(reads).toEqual([]);
  });

  it("does not write the card's board settings through the tab's environment", async () => {
    written.length = 0;
    listed = [row(3, "owner")];
    show(row(9, "owner") as unknown as Environment, [3]);
    (await screen.findByRole("button", { name: "3|edits|reads" })).click();
    expect(written).toEqual([]);
  });
});
