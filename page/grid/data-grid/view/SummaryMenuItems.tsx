// The items of a column's summary menu, in the header's menu and the footer's.
import { Check } from "lucide-react";
import { Fragment, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger } from "../../../core/ui";
import type { ColumnSummaryType } from "../model/grid-types";
import type { DataGridApi } from "../use-data-grid";
import { summaryMenuOf } from "./summary-menu";

export function SummaryMenuItems<T>({ grid, live, columnId, kind }: { grid: DataGridApi<T>; live: RefObject<DataGridApi<T>>; columnId: string; kind: "number" | "date" | "other" }) {
  const { t } = useTranslation();
  const current = grid.meta.columnSummaries?.[columnId] ?? "none";
  // the host's latest callback: the menu may have been drawn a few renders ago
  const choose = (type: ColumnSummaryType) => live.current.meta.onColumnSummaryChange?.(columnId, type);
  return (
    <>
      <DropdownMenuItem onSelect={() => choose("none")}>
        <Check className={cn("size-4", current === "none" ? "opacity-100" : "opacity-0")} aria-hidden /> {t("none_text", "Nenhuma")}
      </DropdownMenuItem>
      {summaryMenuOf(columnId, kind).map((group) => {
        const active = group.items.some((i) => i.type === current);
        return (
          <DropdownMenuSub key={group.key}>
            <DropdownMenuSubTrigger className={cn(active && "bg-gray-100 dark:bg-(--d3)")}>{t(...group.label)}</DropdownMenuSubTrigger>
            <DropdownMenuSubContent data-grid-popover="">
              {group.items.map((item) => (
                <Fragment key={item.type}>
                  {item.heading && <DropdownMenuLabel className="text-xs text-gray-500">{t(...item.heading)}</DropdownMenuLabel>}
                  <DropdownMenuItem onSelect={() => choose(item.type)}>
                    <Check className={cn("size-4", current === item.type ? "opacity-100" : "opacity-0")} aria-hidden /> {t(...item.label)}
                  </DropdownMenuItem>
                </Fragment>
              ))}
            </DropdownMenuSubContent>
          </DropdownMenuSub>
        );
      })}
    </>
  );
}
