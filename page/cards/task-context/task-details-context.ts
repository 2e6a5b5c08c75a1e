import { createContext, useContext } from "react";
import type { TaskOpenMode } from "../../environments";

export type TabIntent = "remember" | "keep";

export interface OpenTaskOptions {
  tabIntent?: TabIntent;
  tab?: string;
  replaceStack?: boolean;
}

export interface TaskDetailsValue {
  isOpen: boolean;
  layoutMode: TaskOpenMode;
  cardUuid: string | null;
  returnPath: string | null;
  stack: string[];
  titles: Record<string, string>;
  setTitles: (next: Record<string, string> | ((now: Record<string, string>) => Record<string, string>)) => void;
  isPanelOpen: boolean;
  setIsPanelOpen: (open: boolean) => void;
  isReadOnly: boolean;
  setReadOnly: (readOnly: boolean) => void;
  hasPrevTask: boolean;
  hasNextTask: boolean;
  /** The first card of this page load has been opened (the layout host waits for it). */
  hasOpenedOnce: boolean;
  openTask: (uuid: string, title?: string, mode?: TaskOpenMode, readOnly?: boolean, options?: OpenTaskOptions) => void;
  loadTask: (uuid: string) => void;
  closeTask: () => void;
  popTask: () => void;
  registerTaskSiblings: (uuids: readonly string[]) => void;
  goToAdjacentTask: (delta: number) => void;
  replaceTaskUuid: (oldUuid: string, newUuid: string) => void;
  /** Shows a tab of the open card in the address (null: the default tab), on top of this turn's other writes. */
  showTab: (tab: string | null) => void;
}

export const TaskDetailsContext = createContext<TaskDetailsValue | null>(null);

export function useTaskDetails(): TaskDetailsValue {
  const value = useContext(TaskDetailsContext);
  if (!value) throw new Error("useTaskDetails must be used within a TaskDetailsProvider");
  return value;
}

export function useIsTaskDetailsModal(): boolean {
  return useTaskDetails().layoutMode === "modal";
}

/** The details tabs, in the order the strip shows them. */
export const TASK_TABS = ["inputs", "subtasks", "checklists", "notes", "attachments", "whatsapp"] as const;
export type TaskTab = (typeof TASK_TABS)[number];
export const DEFAULT_TAB: TaskTab = "inputs";
