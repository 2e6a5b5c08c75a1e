import { describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import type { CardDetails } from "../card-record";
import { parentOf } from "./TaskDetailsHeader";
import { cardSharePath } from "./ToolbarMenus";
import { TabContent, TASK_TAB_TABLE } from "./task-tabs";
import type { TaskTabProps } from "../task-context/task-tab-props";

// The overview's sections have tests of their own; here only which area shows.
vi.mock("../description/CardDescriptionSection", () => ({ CardDescriptionSection: () => null }));
vi.mock("../attachment-views/AttachmentsStripSection", () => ({ AttachmentsStripSection: () => null }));

const U = "aaaaaaaa-0000-4000-8000-000000000001";
const P = "aaaaaaaa-0000-4000-8000-000000000002";
const CO = "c0c0c0c0-0000-4000-8000-000000000000";
const ENV = "e0e0e0e0-0000-4000-8000-000000000000";

const props = (over: Partial<TaskTabProps> = {}): TaskTabProps => ({
  card: { id: 1, uuid: U, title: "Um", description: "Texto da tarefa" },
  details: { card: { id: 1, uuid: U } } as CardDetails,
  card_id: "1",
  card_uuid: U,
  isPrivate: false,
  canEditContent: true,
  enabled: true,
  parentDueDate: null,
  listInputs: [],
  default_environment: 0,
  onOpenTask: () => undefined,
  ...over,
});

describe("the tab content", () => {
  it("every tab of the table has its own slug", () => {
    const slugs = TASK_TAB_TABLE.map((t) => t.slug);
    expect(new Set(slugs).size).toBe(slugs.length);
    expect(slugs[0]).toBe("inputs");
  });

  it.each([
    ["an unknown tab shows an empty area", "nonsense", U, false, false, "empty"],
    ["a card not yet on the service shows the placeholder", "inputs", "temp-1-abcdef", false, false, "placeholder"],
    ["the overview waits for the card behind placeholder data", "inputs", U, false, true, "placeholder"],
    ["a loaded card shows the overview", "inputs", U, false, false, "content"],
  ])("%s", (_name, tab, uuid, loading, refetching, shown) => {
    const { container } = render(<TabContent tab={tab} cardUuid={uuid} props={props()} loading={loading} refetchingPlaceholder={refetching} />);
    const area = container.querySelector('[data-slot="task-details-tab"]')!;
    expect(area.getAttribute("data-tab")).toBe(tab);
    const placeholder = area.querySelector('[data-slot="task-tab-placeholder"]');
    const overview = area.querySelector('[data-slot="task-overview"]');
    expect({ empty: !placeholder && !overview, placeholder: !!placeholder, content: !!overview }[shown]).toBe(true);
  });
});

describe("the back button", () => {
  const details = (card: Record<string, unknown>, breadcrumb: CardDetails["breadcrumb"] = []) => ({ card: { id: 1, uuid: U, ...card }, breadcrumb }) as CardDetails;

  it.each([
    ["a card opened over another steps back to it", details({}), [P, U], { [P]: "Pai" }, { uuid: P, title: "Pai" }],
    ["a subtask opened by a link steps to its parent", details({ parent_card_id: 7, parent_card: { uuid: P, title: "Pai" } }), [U], {}, { uuid: P, title: "Pai" }],
    ["a parent known only by the breadcrumb", details({ parent_card_id: 7 }, [{ id: 7, uuid: P, title: "Avô" }]), [U], {}, { uuid: P, title: "Avô" }],
    ["a parent nobody names: no back button", details({ parent_card_id: 7 }), [U], {}, null],
    ["a task: no back button", details({}), [U], {}, null],
  ])("%s", (_name, d, stack, titles, parent) => {
    expect(parentOf(d, stack, titles)).toEqual(parent);
  });
});

describe("the share path", () => {
  it.each([
    ["on its board", CO, ENV, U, `/c/${CO}/e/${ENV}/k?task_id=${U}`],
    ["its own page without an environment", CO, null, U, `/c/${CO}/t/${U}/card`],
    ["where the tab is without a company", null, ENV, U, "/here?x=1"],
  ])("%s", (_name, company, environment, card, path) => {
    expect(cardSharePath(company, environment, card, "/here?x=1")).toBe(path);
  });
});
