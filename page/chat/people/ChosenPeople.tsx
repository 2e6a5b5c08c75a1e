import { X } from "lucide-react";
import { useTranslation } from "react-i18next";

/** The people picked so far, each a chip that takes them off again. */
export function ChosenPeople({ people, onRemove }: { people: readonly { id: number; name: string }[]; onRemove: (id: number) => void }) {
  const { t } = useTranslation();
  if (people.length === 0) return null;
  return (
    <div className="flex flex-wrap gap-1">
      {people.map((person) => (
        <span key={person.id} className="inline-flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs">
          {person.name}
          <button type="button" aria-label={t("chat_page.create_channel.remove_pick", { name: person.name, defaultValue: "Remover {{name}}" })} onClick={() => onRemove(person.id)}>
            <X className="size-3" aria-hidden="true" />
          </button>
        </span>
      ))}
    </div>
  );
}
