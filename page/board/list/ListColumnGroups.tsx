// The list's sections, one per visible column in the board's order: a
// sticky header with the column's count, collapsible, and its table. Sections
// after the first open one still loading wait as placeholders, so one column
// loads at a time; while a table loads a page the list may not scroll past it.
import { ChevronDown, ChevronRight } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import type { BoardCardEntry, BoardPipeline } from "../data/board-types";
import type { ColumnVisibilityMap } from "../data/column-visibility";
import { announceLayoutChange } from "./load-queue";
import type { ListRow } from "./list-row";
import { ListColumnTable } from "./ListColumnTable";
import type { RowActions } from "./row-actions";
import type { ListColumnSpec } from "./table-columns";

export const collapsedSectionsKey = (environmentId: number | string) => `kanban-collapsed-pipelines-${environmentId}`;

export function readCollapsedSections(key: string): string[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(key) ?? "[]");
    return Array.isArray(value) ? value.map(String) : [];
  } catch {
    return [];
  }
}

export interface ListSection {
  column: BoardPipeline;
  cards: BoardCardEntry[];
  /** The column's count: its paging total, else its number of cards. */
  count: number;
  hasMore: boolean;
}

/** A column's section from the board answer: its first page of entries (once each) and its count. */
export function sectionOf(column: BoardPipeline): ListSection {
  const page = column.cards;
  const seen = new Set<string>();
  const cards = (page?.data ?? []).filter((entry) => {
    const id = String(entry.card_pivot_id ?? entry.card_id ?? entry.card?.id ?? entry.card?.uuid ?? "");
    if (seen.has(id)) return false;
    seen.add(id);
    return true;
  });
  const total = Math.max(Number(column.total_cards ?? 0), Number(column.cards_count ?? 0), Number(page?.total ?? 0), cards.length);
  const lastPage = Math.max(Number(page?.last_page ?? 1), Math.ceil(total / Number(page?.per_page ?? 8)));
  const hasMore = page?.has_more ?? Number(page?.current_page ?? 1) < lastPage;
  return { column, cards, count: total, hasMore };
}

export interface ListColumnGroupsProps {
  environmentId: number;
  sections: ListSection[];
  columns: readonly ListColumnSpec[];
  canEdit: boolean;
  actions: RowActions;
  onOpenRow: (row: ListRow, rows: readonly ListRow[]) => void;
  columnVisibility: ColumnVisibilityMap;
  onToggleField: (field: string, shown: boolean) => void;
}

export function ListColumnGroups(p: ListColumnGroupsProps) {
  const { t } = useTranslation();
  const key = collapsedSectionsKey(p.environmentId);
  const [collapsed, setCollapsed] = useState<string[]>(() => readCollapsedSections(key));
  const [area, setArea] = useState<HTMLDivElement | null>(null);
  const [loading, setLoading] = useState<Record<string, boolean>>({});
  const fetching = useRef(new Set<string>());
  const sectionEls = useRef(new Map<string, HTMLElement>());

  const toggle = (id: string) => {
    setCollapsed((now) => {
      const present = new Set(p.sections.map((s) => String(s.column.id)));
      const closing = !now.includes(id);
      // ids of columns no longer shown stay, then the ones now closed
      const next = [...now.filter((x) => !present.has(x)), ...now.filter((x) => present.has(x) && x !== id), ...(closing ? [id] : [])];
      try {
        localStorage.setItem(key, JSON.stringify(next));
      } catch {
        // storage blocked: the sections stay as they are for this page only
      }
      return next;
    });
    announceLayoutChange();
    setTimeout(announceLayoutChange, 100);
    setTimeout(announceLayoutChange, 300);
  };

  const onLoadingChange = useCallback((columnId: number | string, hasMore: boolean) => {
    setLoading((now) => (now[String(columnId)] === hasMore ? now : { ...now, [String(columnId)]: hasMore }));
  }, []);
  const onFetchingChange = useCallback((columnId: number | string, on: boolean) => {
    if (on) fetching.current.add(String(columnId));
    else fetching.current.delete(String(columnId));
  }, []);

  // while a table loads a page, the list does not scroll past the bottom of its section
  useEffect(() => {
    if (!area) return;
    const overshoot = () => {
      for (const id of fetching.current) {
        const el = sectionEls.current.get(id);
        if (!el) continue;
        const gap = area.getBoundingClientRect().bottom - el.getBoundingClientRect().bottom;
        if (gap > 0) return gap;
      }
      return 0;
    };
    const onScroll = () => {
      const gap = overshoot();
      if (gap > 0) area.scrollTop -= gap;
    };
    const onWheel = (event: WheelEvent) => {
      if (event.deltaY > 0 && [...fetching.current].some((id) => isAtOrAbove(sectionEls.current.get(id), area))) event.preventDefault();
    };
    area.addEventListener("scroll", onScroll, { passive: true });
    area.addEventListener("wheel", onWheel, { passive: false });
    return () => {
      area.removeEventListener("scroll", onScroll);
      area.removeEventListener("wheel", onWheel);
    };
  }, [area]);

  const gateAt = useMemo(
    () => p.sections.findIndex((s) => !collapsed.includes(String(s.column.id)) && (loading[String(s.column.id)] ?? s.hasMore)),
    [p.sections, collapsed, loading],
  );

  return (
    <div ref={setArea} data-slot="list-area" className="h-full min-h-0 overflow-auto bg-white dark:bg-(--d2)">
      {p.sections.map((section, index) => {
        const id = String(section.column.id);
        if (gateAt >= 0 && index > gateAt) return <WaitingSection key={id} name={section.column.name ?? ""} />;
        const open = !collapsed.includes(id);
        return (
          <section
            key={id}
            ref={(el) => {
              if (el) sectionEls.current.set(id, el);
              else sectionEls.current.delete(id);
            }}
            data-slot="list-section"
            aria-label={section.column.name ?? ""}
            className="w-max min-w-full border-b border-gray-100"
          >
            <button
              type="button"
              data-slot="list-section-header"
              aria-expanded={open}
              onClick={() => toggle(id)}
              className="group/head sticky top-0 z-20 flex h-10 w-full items-center bg-white text-left text-sm font-semibold dark:bg-(--d2)"
            >
              {/* the name stays in view while the tables scroll sideways */}
              <span className="sticky left-0 flex items-center gap-2 px-3">
              <span className="flex size-4 items-center justify-center">
                <ColumnMark column={section.column} />
                {open ? (
                  <ChevronDown className="hidden size-4 group-hover/head:block" aria-hidden />
                ) : (
                  <ChevronRight className="hidden size-4 group-hover/head:block" aria-hidden />
                )}
              </span>
              <span>{section.column.name}</span>
              <span data-slot="list-section-count" className="font-normal text-gray-500">
                ({section.count} {t("items_text", "Itens")})
              </span>
              </span>
            </button>
            {open && (
              <ListColumnTable
                column={section.column}
                boardCards={section.cards}
                boardTotal={section.count}
                columns={p.columns}
                scrollArea={area}
                canEdit={p.canEdit}
                onLoadingChange={onLoadingChange}
                onFetchingChange={onFetchingChange}
                actions={p.actions}
                onOpenRow={p.onOpenRow}
                columnVisibility={p.columnVisibility}
                onToggleField={p.onToggleField}
              />
            )}
          </section>
        );
      })}
    </div>
  );
}

const isAtOrAbove = (el: HTMLElement | undefined, area: HTMLElement) => !!el && el.getBoundingClientRect().bottom <= area.getBoundingClientRect().bottom;

function ColumnMark({ column }: { column: BoardPipeline }) {
  const color = typeof column.color === "string" && column.color !== "" ? column.color : null;
  const emoji = (column as { emoji?: unknown }).emoji;
  if (!color && typeof emoji === "string" && emoji !== "") return <span className="text-xs group-hover/head:hidden">{emoji}</span>;
  return <span className="size-2.5 rounded-full group-hover/head:hidden" style={{ backgroundColor: color ?? "#9ca3af" }} aria-hidden />;
}

function WaitingSection({ name }: { name: string }) {
  return (
    <div data-slot="list-section-waiting" aria-label={name} aria-disabled className={cn("pointer-events-none border-b border-gray-100 px-3 py-2 opacity-50")}>
      <div className="mb-2 h-4 w-40 rounded bg-gray-200" />
      <div className="mb-1 h-7 rounded bg-gray-100" />
      <div className="h-7 rounded bg-gray-100" />
    </div>
  );
}
