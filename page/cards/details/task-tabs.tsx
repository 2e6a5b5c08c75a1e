// The tabs of task details as one table: each entry names its slug, its label
// and the component drawn while it is the active tab. A feature that adds a
// tab adds one entry here; the strip and the content area read only this.
import { lazy, Suspense, type ComponentType } from "react";
import { OverviewTab } from "./OverviewTab";
import type { TaskTabProps } from "../task-context/task-tab-props";
import type { Card, CardDetails } from "../card-record";

export type { TaskTabProps } from "../task-context/task-tab-props";

export interface TaskTabEntry {
  slug: string;
  /** Translation key and its Portuguese default. */
  label: readonly [string, string];
  /** May be lazy: the placeholder shows while its code loads. */
  Content: ComponentType<TaskTabProps>;
  /** Shows the placeholder while the card is refetched behind placeholder data (the overview's own rule). */
  waitsForFreshCard?: boolean;
  /** The number shown beside the label, when the card has one above 0. */
  count?: (card: Card) => number | undefined;
}

const SubtasksTab = lazy(() => import("../subtasks/SubtasksTab").then((m) => ({ default: m.SubtasksTab })));
const ChecklistsTab = lazy(() => import("../checklists/ChecklistsTab").then((m) => ({ default: m.ChecklistsTab })));
const AttachmentsTab = lazy(() => import("../attachment-views/AttachmentsTab"));

export const TASK_TAB_TABLE: readonly TaskTabEntry[] = [
  { slug: "inputs", label: ["overview_text", "Visão geral"], Content: OverviewTab, waitsForFreshCard: true },
  { slug: "subtasks", label: ["sub_tasks", "Subtarefas"], Content: SubtasksTab },
  { slug: "checklists", label: ["checklists_text", "Checklists"], Content: ChecklistsTab },
  { slug: "attachments", label: ["attachments_text", "Anexos"], Content: AttachmentsTab },
];

/**
 * A tab another feature adds at the end of the strip (cards cannot import it):
 * it says, for the open card, whether the card has it (undefined while that
 * is not known yet), and what hovering it prepares.
 */
export interface RegisteredTaskTab extends TaskTabEntry {
  useShown: (card: Card | undefined, details: CardDetails | undefined) => boolean | undefined;
  onHover?: (card: Card) => void;
}

const registered: RegisteredTaskTab[] = [];

export function registerTaskTab(entry: RegisteredTaskTab): void {
  const known = registered.findIndex((tab) => tab.slug === entry.slug);
  if (known >= 0) registered[known] = entry;
  else registered.push(entry);
}

export const taskTabEntry = (slug: string): TaskTabEntry | undefined =>
  TASK_TAB_TABLE.find((entry) => entry.slug === slug) ?? registered.find((entry) => entry.slug === slug);

export interface ShownTaskTab {
  entry: TaskTabEntry;
  /** False once it is known the open card does not have this tab. */
  shown: boolean | undefined;
  onHover?: () => void;
}

/** The tabs of the open card: the table's, then the registered ones the card has. Registration happens at start, so the hooks keep their order. */
export function useTaskTabEntries(card: Card | undefined, details: CardDetails | undefined): ShownTaskTab[] {
  const extra = registered.map((entry) => ({ entry, shown: entry.useShown(card, details), onHover: card && entry.onHover ? () => entry.onHover!(card) : undefined }));
  return [...TASK_TAB_TABLE.map((entry) => ({ entry, shown: true as boolean | undefined })), ...extra];
}

/** Five grey bars: a tab whose card or code is still loading. */
export function TabPlaceholder() {
  return (
    <div aria-hidden data-slot="task-tab-placeholder" className="flex flex-col gap-2 p-1">
      {[0, 1, 2, 3, 4].map((i) => (
        <div key={i} className="h-4 animate-pulse rounded bg-muted" style={{ width: `${90 - i * 12}%` }} />
      ))}
    </div>
  );
}

export interface TabContentProps {
  tab: string;
  /** The open card's uuid; one beginning "temp-" is not on the service yet. */
  cardUuid: string | null;
  props: TaskTabProps | null;
  loading: boolean;
  refetchingPlaceholder: boolean;
}

/** The content of the active tab; an unknown slug shows an empty area. */
export function TabContent({ tab, cardUuid, props, loading, refetchingPlaceholder }: TabContentProps) {
  const entry = taskTabEntry(tab);
  if (!entry) return <div data-slot="task-details-tab" data-tab={tab} />;
  const waiting = cardUuid?.startsWith("temp-") || !props || loading || (entry.waitsForFreshCard === true && refetchingPlaceholder);
  const { Content } = entry;
  return (
    <div data-slot="task-details-tab" data-tab={tab} className="min-h-0 flex-1">
      {waiting || !props ? (
        <TabPlaceholder />
      ) : (
        <Suspense fallback={<TabPlaceholder />}>
          <Content {...props} />
        </Suspense>
      )}
    </div>
  );
}
