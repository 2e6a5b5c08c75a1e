// What a view hands the filter bar: everything it draws, and the callbacks
// through which every control writes back into the view's own address.
import type { ReactNode } from "react";
import type { MainFilterPanel, SaveAsEnvDefault } from "../filters/use-filter-integration";
import type { SortOption } from "../sort/sort-options";

export interface EnvironmentOption {
  value: string;
  name: string;
  photo?: string | null;
  color?: string | null;
  folderName?: string;
}

export interface ChoiceOption {
  value: string;
  label: string;
  icon?: ReactNode;
  iconColor?: string;
}

export interface PersonOption {
  value: string;
  name: string;
  color?: string | null;
  letter?: string | null;
  photoUrl?: string | null;
}

export interface DateItem {
  key: string;
  label: string;
  color: string;
  from: string;
  to: string;
  onChange: (from: string, to: string) => void;
}

interface Base {
  key: string;
  label: string;
}

export type FilterItem =
  | (Base & { type: "environment-select"; options: EnvironmentOption[]; value: string | null; allLabel?: string; onChange: (value: string | null) => void })
  | (Base & { type: "single-select"; options: ChoiceOption[]; value: string | null; allLabel?: string; onChange: (value: string | null) => void })
  | (Base & { type: "boolean-switch"; value: boolean; onChange: (value: boolean) => void })
  | (Base & { type: "date-range"; from: string; to: string; disableFuture?: boolean; onChange: (from: string, to: string) => void })
  | (Base & { type: "environment-multi-select"; options: EnvironmentOption[]; value: string[]; allLabel?: string; onChange: (value: string[]) => void })
  | (Base & { type: "multi-select"; options: ChoiceOption[]; value: string[]; allLabel?: string; allAsEmpty?: boolean; onChange: (value: string[]) => void })
  | (Base & { type: "user-select"; options: PersonOption[]; value: string | null; allLabel?: string; onChange: (value: string | null) => void })
  | (Base & { type: "multi-user-select"; options: PersonOption[]; value: string[]; allLabel?: string; onChange: (value: string[]) => void })
  | (Base & { type: "toggle-options"; options: { value: string; label: string }[]; value: string; onChange: (value: string) => void })
  | (Base & { type: "date-range-group"; items: DateItem[]; defaultMonth?: Date });

export interface FilterSection {
  /** "tabs": one filters button whose panel holds the filters, the sort and the columns. */
  variant?: "tabs";
  search?: { committedValue: string; onChange: (text: string) => void; onClear: () => void };
  sort?: {
    options?: SortOption[];
    order: string;
    setOrder: (order: string) => void;
    sortBy: string;
    setSortBy: (sortBy: string) => void;
    hasActiveSort?: boolean;
    defaultOrder?: string;
    defaultSortBy?: string;
  };
  filters?: FilterItem[];
  columnVisibility?: { label: string; columns: { id: string; label: string }[]; visibility: Record<string, boolean>; onToggle: (id: string, visible: boolean) => void };
  hasActiveFilters?: boolean;
  onResetFilters?: () => void;
  add_new?: { onClick: () => void; label?: string };
  customActions?: ReactNode;
  /** The view's own end of the bar (personalise, new task with templates), after the search. */
  trailingActions?: ReactNode;
  /** The environment chat is open: the buttons show icons only. */
  isChatOpen?: boolean;
  environmentDefaultFilter?: MainFilterPanel;
  saveAsEnvDefault?: SaveAsEnvDefault;
}

export const DATE_FILTER_COLORS = { due: "#3b82f6", created: "#10b981", conclusion: "#a855f7" } as const;
