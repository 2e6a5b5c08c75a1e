// The grid's sample page: thirty generated people with search, sorting,
// row height, the column menu and the shortcuts dialog.
import type { ColumnDef } from "@tanstack/react-table";
import { Search, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { DataGrid } from "../data-grid/DataGrid";
import type { ColumnSummaryType, RowHeight } from "../data-grid/model/grid-types";
import { useDataGrid, type DataGridApi } from "../data-grid/use-data-grid";
import { DataGridSortMenu } from "../data-grid/view/DataGridSortMenu";
import { DataGridViewMenu } from "../data-grid/view/DataGridViewMenu";
import { SAMPLE_ROLES, samplePeople, samplePerson, type SamplePerson } from "./sample-people";

const SEARCH_DELAY_MS = 150;

function useColumns(): ColumnDef<SamplePerson, unknown>[] {
  return useMemo(
    () => [
      { id: "name", accessorKey: "name", header: "Name", size: 180, meta: { label: "Name", cell: { variant: "short-text" } } },
      { id: "email", accessorKey: "email", header: "Email", size: 220, meta: { label: "Email", cell: { variant: "long-text" } } },
      { id: "isActive", accessorKey: "isActive", header: "Active", size: 100, meta: { label: "Active", cell: { variant: "checkbox" } } },
      { id: "age", accessorKey: "age", header: "Age", size: 100, meta: { label: "Age", cell: { variant: "number", min: 0, max: 150, step: 1 } } },
      { id: "website", accessorKey: "website", header: "Website", size: 220, meta: { label: "Website", cell: { variant: "url" } } },
      { id: "role", accessorKey: "role", header: "Role", size: 160, meta: { label: "Role", cell: { variant: "select", options: SAMPLE_ROLES.map((r) => ({ value: r, label: r })) } } },
      { id: "joinDate", accessorKey: "joinDate", header: "Join Date", size: 150, meta: { label: "Join Date", cell: { variant: "date" } } },
      { id: "bio", accessorKey: "bio", header: "Bio", size: 300, meta: { label: "Bio", cell: { variant: "long-text" } } },
    ],
    [],
  );
}

export default function GridSamplePage() {
  const { t } = useTranslation();
  const [data, setData] = useState<SamplePerson[]>(() => samplePeople());
  const [summaries, setSummaries] = useState<Record<string, ColumnSummaryType>>({});
  const columns = useColumns();
  const latest = useRef(data);
  useEffect(() => {
    latest.current = data;
    document.title = `${t("data_grid_text", "Data Grid")} | Vorn`;
  });
  const grid = useDataGrid<SamplePerson>({
    data,
    columns,
    getRowId: (row) => row.id,
    enableSearch: true,
    enablePaste: true,
    enableRowSelection: true,
    onDataChange: setData,
    onRowAdd: () => {
      setData((now) => [...now, samplePerson(now.length + 1)]);
      return null;
    },
    onRowsAdd: (count) => setData((now) => [...now, ...Array.from({ length: count }, (_, i) => samplePerson(now.length + i + 1))]),
    onRowsDelete: (rows) => setData((now) => now.filter((r) => !rows.includes(r))),
    meta: { columnSummaries: summaries, onColumnSummaryChange: (id, type) => setSummaries((now) => ({ ...now, [id]: type })) },
  });
  return (
    <div data-slot="grid-sample-page" className="flex h-full flex-col gap-3 overflow-auto p-4">
      <h1 className="text-lg font-semibold">{t("data_grid_text", "Data Grid")}</h1>
      <div className="flex w-[800px] max-w-full flex-col gap-2">
        <div className="flex items-center gap-2">
          <SearchBox grid={grid} />
          <DataGridSortMenu table={grid.table} />
          <div className="flex-1" />
          <RowHeightSelect value={grid.rowHeight} onChange={grid.onRowHeightChange} />
          <DataGridViewMenu table={grid.table} />
        </div>
        <DataGrid grid={grid} height={560} />
      </div>
    </div>
  );
}

function SearchBox<T>({ grid }: { grid: DataGridApi<T> }) {
  const { t } = useTranslation();
  const search = grid.search!;
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  if (!search.searchOpen)
    return (
      <Button variant="outline" size="icon" className="rounded-full" aria-label={t("toggle_search", "Habilitar Pesquisa")} onClick={() => search.onSearchOpenChange(true)}>
        <Search className="size-4" aria-hidden />
      </Button>
    );
  return (
    <div className="flex items-center gap-2 rounded-md border border-gray-200 px-2 dark:border-(--d3)">
      <Search className="size-4 text-gray-400" aria-hidden />
      <input
        autoFocus
        data-slot="grid-search-input"
        aria-label={t("find_in_table", "Procurar na tabela...")}
        placeholder={t("find_in_table", "Procurar na tabela...")}
        value={search.searchQuery}
        onChange={(e) => {
          const query = e.target.value;
          search.onSearchQueryChange(query);
          if (timer.current) clearTimeout(timer.current);
          timer.current = setTimeout(() => search.onSearch(query), SEARCH_DELAY_MS);
        }}
        onKeyDown={(e) => e.key === "Escape" && search.onSearchOpenChange(false)}
        className="h-8 w-56 bg-transparent text-sm outline-none"
      />
      {search.searchQuery !== "" && (
        <span data-slot="grid-search-count" className="text-xs text-gray-500 tabular-nums">
          {search.filteredCount}/{search.totalCount}
        </span>
      )}
      <button type="button" aria-label={t("close", "Fechar")} onClick={() => search.onSearchOpenChange(false)}>
        <X className="size-4" aria-hidden />
      </button>
    </div>
  );
}

const HEIGHTS: { value: RowHeight; label: string }[] = [
  { value: "short", label: "Short" },
  { value: "medium", label: "Medium" },
  { value: "tall", label: "Tall" },
  { value: "extra-tall", label: "Extra Tall" },
];

function RowHeightSelect({ value, onChange }: { value: RowHeight; onChange: (height: RowHeight) => void }) {
  return (
    <Select value={value} onValueChange={(v) => onChange(v as RowHeight)}>
      <SelectTrigger className="h-8 w-32" aria-label="Row height">
        <SelectValue placeholder="Row height" />
      </SelectTrigger>
      <SelectContent>
        {HEIGHTS.map((h) => (
          <SelectItem key={h.value} value={h.value}>
            {h.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
