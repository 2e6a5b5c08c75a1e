import { ArrowUpDown } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DropdownMenu, DropdownMenuCheckboxItem, DropdownMenuContent, DropdownMenuTrigger } from "../../core/ui";
import { DateRangeButton } from "../dates/DateRangeButton";
import { chooseSort, creationSortOptions, isChosen, sortIndicator, type SortOption } from "./sort-options";

export interface SortMenuProps {
  order: string;
  setOrder: (order: string) => void;
  sortBy: string;
  setSortBy: (sortBy: string) => void;
  options?: SortOption[];
  defaultSelection?: SortOption | null;
  hasActiveIndicator?: boolean;
}

/** The view's sort as a pill menu of checkable options. */
export function SortMenu({ order, setOrder, sortBy, setSortBy, options, defaultSelection, hasActiveIndicator }: SortMenuProps) {
  const { t } = useTranslation();
  const choices = options ?? creationSortOptions(t("created_at_date", "Data de criação"));
  const state = { order, sortBy };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <DateRangeButton icon={<ArrowUpDown />} label={t("sort_text", "Ordenar")} hasActiveIndicator={sortIndicator(choices, state, defaultSelection, hasActiveIndicator)} />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-52">
        {choices.map((option) => (
          <DropdownMenuCheckboxItem
            key={option.key}
            checked={isChosen(option, state)}
            onCheckedChange={() => {
              const next = chooseSort(option, state, defaultSelection);
              setSortBy(next.sortBy);
              setOrder(next.order);
            }}
          >
            {option.label}
          </DropdownMenuCheckboxItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
