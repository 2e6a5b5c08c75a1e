import { useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { GripVertical, MoreVertical, Trash2 } from "lucide-react";
import { useEffect, useRef, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { PhoneInput } from "../../core/components/PhoneInput";
import { Button, Checkbox, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, Input, Label, Textarea } from "../../core/ui";
import type { SelectedFieldSettings } from "../model/form-records";

export interface DesignFieldCardProps {
  fieldKey: string;
  label: string;
  entry: SelectedFieldSettings;
  /** The field is typed text (the built-in ones but the phone, custom text fields). */
  textual: boolean;
  typing: boolean;
  saving: boolean;
  companyCountry: string;
  dialPrefix: string;
  onChange: (change: Partial<SelectedFieldSettings>) => void;
  onStartTyping: () => void;
  onStopTyping: () => void;
  onDelete: () => void;
}

/** One field of the form as its visitors see it, with its handle and its menu. */
export function DesignFieldCard({ fieldKey, label, entry, textual, typing, saving, companyCountry, dialPrefix, onChange, onStartTyping, onStopTyping, onDelete }: DesignFieldCardProps) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: fieldKey, disabled: saving });
  const input = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const phone = fieldKey === "phone";

  useEffect(() => {
    if (!typing) return;
    // the menu is closing: the field takes the focus once it has gone
    const timer = window.setTimeout(() => input.current?.focus(), 50);
    return () => window.clearTimeout(timer);
  }, [typing]);

  const leaveOn = (event: KeyboardEvent) => {
    if (event.key === "Escape" || (event.key === "Enter" && !entry.is_text_area)) {
      event.preventDefault();
      if (event.currentTarget instanceof HTMLElement) event.currentTarget.blur();
    }
  };

  const sample = {
    ref: input,
    placeholder: label,
    value: entry.default_value,
    disabled: !typing || saving,
    "aria-label": label,
    onChange: (event: { target: { value: string } }) => onChange({ default_value: event.target.value }),
    onBlur: onStopTyping,
    onKeyDown: leaveOn,
  };

  return (
    <li
      ref={setNodeRef}
      data-slot="design-field"
      data-field-key={fieldKey}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      className={cn("flex gap-2 rounded-xl border bg-card p-3", isDragging && "z-10 shadow-lg")}
    >
      <button
        type="button"
        disabled={saving}
        aria-label={t("move_field", { defaultValue: "Mover campo {{name}}", name: label })}
        className="mt-1 cursor-grab self-start text-muted-foreground disabled:cursor-not-allowed"
        {...attributes}
        {...listeners}
      >
        <GripVertical className="size-4" aria-hidden />
      </button>
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <div className="flex items-center justify-between gap-2">
          <span className="truncate text-sm font-medium" data-slot="design-field-label">
            {label}
          </span>
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="ghost" size="icon-sm" disabled={saving} aria-label={t("field_options", { defaultValue: "Opções de {{name}}", name: label })}>
                <MoreVertical />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end" onCloseAutoFocus={(event) => event.preventDefault()}>
              {textual && !phone && (
                <DropdownMenuItem onClick={() => onChange({ is_text_area: !entry.is_text_area })}>
                  {entry.is_text_area ? t("show_as_input", "Exibir como Input") : t("show_as_textarea", "Exibir como Textarea")}
                </DropdownMenuItem>
              )}
              {!phone && <DropdownMenuItem onClick={onStartTyping}>{t("set_default_value", "Definir valor padrão")}</DropdownMenuItem>}
              {!phone && entry.default_value !== "" && (
                <DropdownMenuItem onClick={() => onChange({ default_value: "" })}>{t("clear_default_value", "Limpar valor padrão")}</DropdownMenuItem>
              )}
              <DropdownMenuItem onClick={() => onChange({ is_hidden: true })}>{t("hide_field", "Ocultar campo")}</DropdownMenuItem>
              {fieldKey !== "name" && (
                <>
                  <DropdownMenuSeparator />
                  <DropdownMenuItem variant="destructive" onClick={onDelete}>
                    <Trash2 />
                    {t("delete_field", "Deletar campo")}
                  </DropdownMenuItem>
                </>
              )}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
        {phone ? (
          <>
            <PhoneInput
              value={entry.default_value || dialPrefix}
              defaultCountry={entry.country_code || companyCountry}
              // the dial code alone is the starting text, not a default
              onChange={(value) => onChange({ default_value: value === dialPrefix ? "" : value })}
              onCountryChange={(country) => onChange({ country_code: country.toLowerCase() })}
              placeholder={label}
            />
            <Label className="flex items-center gap-2 text-sm font-normal">
              <Checkbox checked={entry.show_flag ?? false} onCheckedChange={(value) => onChange({ show_flag: value === true })} />
              {t("show_flag", "Exibir bandeira")}
            </Label>
          </>
        ) : entry.is_text_area ? (
          <Textarea {...sample} />
        ) : (
          <Input {...sample} />
        )}
      </div>
    </li>
  );
}
