// The people or label menu of the bar: chips of what the selected rows hold
// (a click takes it off all of them), a search, and the list with its marks.
import { Check, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components";
import { cn, Input } from "../../core/ui";
import { modeFor, type Marked, type Person, type Tag } from "./bulk-marks";

type Props =
  | { kind: "people"; entries: Marked<Person>[]; loading: boolean; emptyText: string; onToggle: (item: Person, mode: "merge" | "remove") => void }
  | { kind: "labels"; entries: Marked<Tag>[]; loading: boolean; emptyText: string; onToggle: (item: Tag, mode: "merge" | "remove") => void };

const fold = (text: string) => text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();

export function BulkPicker(p: Props) {
  const { t } = useTranslation();
  const [search, setSearch] = useState("");
  const entries = p.entries as Marked<Person | Tag>[];
  const toggle = p.onToggle as (item: Person | Tag, mode: "merge" | "remove") => void;
  const held = entries.filter((e) => e.mark !== "none");
  const wanted = fold(search.trim());
  const shown = wanted ? entries.filter((e) => fold(e.item.name).includes(wanted) || fold(String((e.item as Person).email ?? "")).includes(wanted)) : entries;
  const dot = (item: Person | Tag) =>
    p.kind === "labels" ? (
      <span className="size-3 shrink-0 rounded-full" style={{ backgroundColor: (item as Tag).color }} aria-hidden="true" />
    ) : (
      <UserAvatar user={item} size="sm" disableTooltip />
    );

  return (
    <div className="flex flex-col gap-2" data-slot={`bulk-${p.kind}-picker`}>
      {held.length > 0 && (
        <div className="flex flex-wrap gap-1">
          {held.map(({ item }) => (
            <button
              key={item.id}
              type="button"
              onClick={() => toggle(item, "remove")}
              aria-label={`${t("remove_text", { defaultValue: "Remover" })} ${item.name}`}
              className="flex items-center gap-1 rounded-full bg-gray-100 px-2 py-0.5 text-xs"
            >
              {dot(item)}
              {item.name}
              <X className="size-3" aria-hidden="true" />
            </button>
          ))}
        </div>
      )}
      <Input value={search} onChange={(e) => setSearch(e.target.value)} placeholder={t("search", { defaultValue: "Pesquisar" })} aria-label={t("search", { defaultValue: "Pesquisar" })} />
      <div className="max-h-64 overflow-y-auto" role="listbox">
        {p.loading ? (
          <p className="p-2 text-sm text-gray-500">{t("loading_text", { defaultValue: "Carregando..." })}</p>
        ) : shown.length === 0 ? (
          <p className="p-2 text-sm text-gray-500">{p.emptyText}</p>
        ) : (
          shown.map(({ item, mark }) => (
            <button
              key={item.id}
              type="button"
              role="option"
              aria-selected={mark === "all"}
              data-mark={mark}
              onClick={() => toggle(item, modeFor(mark))}
              className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-gray-100"
            >
              {dot(item)}
              <span className="min-w-0 flex-1 truncate">{item.name}</span>
              <MarkCheck mark={mark} />
            </button>
          ))
        )}
      </div>
    </div>
  );
}

/** The check of an entry: full when every selected row has it, faded when some do. */
function MarkCheck({ mark }: { mark: "all" | "some" | "none" }) {
  if (mark === "none") return <span className="size-4" aria-hidden="true" />;
  return <Check aria-label={mark === "all" ? "todos" : "alguns"} className={cn("size-4", mark === "all" ? "text-vorn" : "text-vorn/40")} />;
}
