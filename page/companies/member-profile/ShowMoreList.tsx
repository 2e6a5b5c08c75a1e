import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui";

const SHOWN = 10;

/** A list that shows its first ten entries and a "Ver mais" / "Ver menos" toggle when longer. */
export function ShowMoreList<T>({ items, render, empty, label }: { items: T[]; render: (item: T, index: number) => ReactNode; empty: string; label: string }) {
  const { t } = useTranslation();
  const [all, setAll] = useState(false);
  if (items.length === 0) return <p className="text-sm text-muted-foreground">{empty}</p>;
  return (
    <div>
      <ul aria-label={label} className="divide-y">
        {(all ? items : items.slice(0, SHOWN)).map(render)}
      </ul>
      {items.length > SHOWN && (
        <Button type="button" variant="ghost" size="sm" className="mt-2" onClick={() => setAll((current) => !current)}>
          {all ? t("see_less", "Ver menos") : t("see_more", "Ver mais")}
        </Button>
      )}
    </div>
  );
}
