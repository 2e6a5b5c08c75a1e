import { Loader2, Search, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "../../core/translations";
import { Input } from "../../core/ui";

/** A round button that opens into the section's search field. */
export function SectionSearch({ value, onChange, busy }: { value: string; onChange: (value: string) => void; busy: boolean }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(value !== "");
  if (!open) {
    return (
      <button type="button" aria-label={t("search", "Buscar")} onClick={() => setOpen(true)} className="rounded-full border p-2 text-muted-foreground hover:bg-muted">
        <Search className="size-4" />
      </button>
    );
  }
  return (
    <div className="relative w-64">
      <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-muted-foreground" />
      <Input
        autoFocus
        value={value}
        onChange={(event) => onChange(event.target.value)}
        placeholder={t("search_enterprise_placeholder", "Buscar empresa...")}
        className="rounded-full pr-14 pl-8"
      />
      <span className="absolute top-1/2 right-2 flex -translate-y-1/2 items-center gap-1">
        {busy && <Loader2 className="size-4 animate-spin text-muted-foreground" aria-hidden="true" />}
        <button
          type="button"
          aria-label={t("clear_search", "Limpar busca")}
          onClick={() => {
            onChange("");
            setOpen(false);
          }}
          className="rounded-full p-0.5 text-muted-foreground hover:bg-muted"
        >
          <X className="size-4" />
        </button>
      </span>
    </div>
  );
}
