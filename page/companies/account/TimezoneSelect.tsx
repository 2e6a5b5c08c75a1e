import { ChevronsUpDown } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "../../core/translations";
import { Button, DEFAULT_TIMEZONE, findTimezone, Input, listTimezones, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";

/** A searchable list of the platform's time zones, by offset then name. */
export function TimezoneSelect({ value, onChange, id }: { value: string; onChange: (zone: string) => void; id?: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const zones = listTimezones();
  const shown = findTimezone(value) ?? findTimezone(DEFAULT_TIMEZONE);
  const found = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return needle === "" ? zones : zones.filter((zone) => zone.search.includes(needle));
  }, [search, zones]);

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button id={id} variant="outline" role="combobox" aria-expanded={open} className="w-full justify-between font-normal">
          {shown ? `${shown.label} (${shown.offset})` : t("select_timezone", "Selecione o fuso horário")}
          <ChevronsUpDown className="size-4 opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-80 p-2" align="start">
        <Input value={search} onChange={(event) => setSearch(event.target.value)} placeholder={t("search_timezone", "Buscar fuso (cidade, região)...")} autoFocus />
        <ul role="listbox" className="mt-2 max-h-64 overflow-y-auto">
          {found.length === 0 && <li className="p-2 text-sm text-muted-foreground">{t("no_timezone_found", "Nenhum fuso encontrado.")}</li>}
          {found.map((zone) => (
            <li key={zone.id} role="option" aria-selected={zone.id === shown?.id}>
              <button
                type="button"
                onClick={() => {
                  onChange(zone.id);
                  setOpen(false);
                  setSearch("");
                }}
                className="flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted"
              >
                <span>
                  {zone.label} <span className="text-muted-foreground">· {zone.region}</span>
                </span>
                <span className="text-xs text-muted-foreground">{zone.offset}</span>
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
