// The environment's labels as tinted pills: colour, name (saved on Enter or
// when leaving the field) and removal; new ones start blue.
import { Plus, X } from "lucide-react";
import { useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import type { LabelCard } from "../../cards";
import { colorOptions, Corfirm } from "../../core/components";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { useLabelSettings, useSettingsLabels } from "./label-settings";

const MAX_NAME = 255;
/** The name field grows with its text, between 3 and 30 characters. */
const widthOf = (text: string) => `${Math.min(30, Math.max(3, text.length + 1))}ch`;

function LabelPill({ label, onRename, onColor, onRemove }: { label: LabelCard; onRename: (name: string) => void; onColor: (color: string) => void; onRemove: () => void }) {
  const { t } = useTranslation();
  const [text, setText] = useState(label.name);
  const [shownName, setShownName] = useState(label.name);
  if (shownName !== label.name) {
    setShownName(label.name);
    setText(label.name);
  }
  const commit = () => {
    const name = text.trim();
    if (name && name !== label.name) onRename(name);
    else setText(label.name);
  };
  const keys = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") event.currentTarget.blur();
  };
  return (
    <li
      data-slot="settings-label"
      className="group flex items-center gap-1.5 rounded-full px-2 py-1"
      style={{ backgroundColor: `${label.color}26`, boxShadow: `inset 0 0 0 1px ${label.color}66` }}
    >
      <Popover>
        <PopoverTrigger asChild>
          <button type="button" aria-label={t("change_color", { defaultValue: "Mudar cor" })} className="size-3 rounded-full" style={{ backgroundColor: label.color }} />
        </PopoverTrigger>
        <PopoverContent className="grid w-auto grid-cols-6 gap-1.5 p-2">
          {colorOptions.map((option) => (
            <button key={option.hex} type="button" aria-label={option.name} onClick={() => onColor(option.hex)} className="size-5 rounded-full" style={{ backgroundColor: option.hex }} />
          ))}
        </PopoverContent>
      </Popover>
      <input
        value={text}
        maxLength={MAX_NAME}
        aria-label={t("tag_name", { defaultValue: "Nome da etiqueta" })}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={keys}
        style={{ width: widthOf(text) }}
        className="bg-transparent text-sm outline-none"
      />
      <button type="button" onClick={onRemove} aria-label={`${t("exclude_item", { defaultValue: "Excluir" })} ${label.name}`} className="opacity-0 group-hover:opacity-100 focus:opacity-100">
        <X className="size-3.5" aria-hidden="true" />
      </button>
    </li>
  );
}

export function LabelsTab({ environmentId }: { environmentId: number }) {
  const { t } = useTranslation();
  const labels = useSettingsLabels(environmentId);
  const ops = useLabelSettings(environmentId);
  const [adding, setAdding] = useState(false);
  const [draft, setDraft] = useState("");
  const [removing, setRemoving] = useState<LabelCard | null>(null);
  const list = labels.data ?? [];

  const finishAdding = (save: boolean) => {
    const name = draft.trim();
    setAdding(false);
    setDraft("");
    if (save && name) void ops.create(name);
  };

  return (
    <section className="flex flex-col gap-3">
      <header className="flex items-center gap-2">
        <h3 className="text-sm font-semibold">
          {t("labels_text", { defaultValue: "Etiquetas" })} <span className="text-gray-500">{list.length}</span>
        </h3>
        <button type="button" onClick={() => setAdding(true)} aria-label={t("add_item", { defaultValue: "Adicionar" })} className="ml-auto flex items-center gap-1 text-sm text-vorn">
          <Plus className="size-4" aria-hidden="true" />
          {t("add_item", { defaultValue: "Adicionar" })}
        </button>
      </header>
      <ul className="flex flex-wrap gap-2">
        {list.map((label) => (
          <LabelPill
            key={label.id}
            label={label}
            onRename={(name) => void ops.update(label, { name })}
            onColor={(color) => void ops.update(label, { color })}
            onRemove={() => setRemoving(label)}
          />
        ))}
        {adding && (
          <li>
            <input
              autoFocus
              data-inline-draft
              value={draft}
              maxLength={MAX_NAME}
              placeholder={t("tag_name_text", { defaultValue: "Nome da tag..." })}
              onChange={(e) => setDraft(e.target.value)}
              onBlur={() => finishAdding(true)}
              onKeyDown={(e) => {
                if (e.key === "Enter") finishAdding(true);
                if (e.key === "Escape") {
                  e.stopPropagation();
                  finishAdding(false);
                }
              }}
              style={{ width: `${Math.max(10, draft.length + 1)}ch` }}
              className="rounded-full border border-gray-200 px-2 py-1 text-sm outline-none"
            />
          </li>
        )}
      </ul>
      <Corfirm
        isOpen={removing !== null}
        setIsOpen={(open) => !open && setRemoving(null)}
        onCancel={() => setRemoving(null)}
        onConfirm={async () => {
          const label = removing;
          setRemoving(null);
          if (label) await ops.remove(label);
        }}
        title={t("warning_delete_tag", {
          defaultValue: "Tem certeza de que deseja excluir a tag? Caso esteja associada a alguma tarefa, ela será removida automaticamente.",
        })}
        itemName={removing?.name}
      />
    </section>
  );
}
