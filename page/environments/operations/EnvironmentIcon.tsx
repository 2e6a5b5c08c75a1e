import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { colorOptions, getLetterColor } from "../../core/components";
import { cn, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import type { Environment } from "../environment";
import { updateEnvironmentColorEmoji } from "./environment-api";

/** A look of an environment or column: an emoji, or a colour when there is none. */
export interface IconChoice {
  photo: string;
  color: string | null;
}

// The emoji offered beside the colours; a full emoji catalogue is the chat's picker.
const EMOJI = ["🚀", "📣", "💰", "📁", "📊", "📅", "✅", "🔥", "⭐", "🎯", "💡", "🛠️", "📦", "🧪", "🎨", "📝", "💬", "🏆", "🌱", "⚙️", "📈", "🧭", "🔒", "❤️", "🙂", "🤝", "🧩", "📌"];

const SIZES: Record<string, number> = { default: 20, xs: 16, "3": 12, "9px": 9, "10px": 10, "12px": 10, "13px": 12 };

const isImage = (photo: string) => photo.includes("/") || photo.includes("http");

/** The round badge of a look: the emoji as text, a picture, or a dot in its colour (else the name's letter colour). */
export function IconBadge({ photo, color, name, size = "default" }: IconChoice & { name?: string; size?: string }) {
  const px = SIZES[size] ?? SIZES.default!;
  if (photo && isImage(photo)) {
    return <img src={photo} alt={name || "Environment icon"} className="shrink-0 rounded-full object-cover" style={{ width: px, height: px }} />;
  }
  if (photo) {
    return (
      <span aria-hidden="true" className="inline-flex shrink-0 items-center justify-center leading-none" style={{ width: px, height: px, fontSize: px * 0.8 }}>
        {photo}
      </span>
    );
  }
  const fill = color || getLetterColor((name ?? "").trim().charAt(0));
  return <span aria-hidden="true" data-slot="icon-dot" className="inline-block shrink-0 rounded-full" style={{ width: px * 0.6, height: px * 0.6, backgroundColor: fill }} />;
}

interface PanelProps {
  value: IconChoice;
  onPick: (choice: IconChoice) => void;
  /** Shows one part at a time under a "Cor" / "Emoji" switch. */
  segmented?: boolean;
}

/** The colours (a colour clears the emoji) and the emoji (an emoji keeps the colour it is given). */
export function EnvironmentIconPanel({ value, onPick, segmented = false }: PanelProps) {
  const { t } = useTranslation();
  const [part, setPart] = useState<"color" | "emoji">(value.photo ? "emoji" : "color");
  const colours = (
    <div className="grid grid-cols-9 gap-1.5">
      {colorOptions.map((option) => (
        <button
          key={option.name}
          type="button"
          aria-label={t("select_color_named", "Selecionar cor {{name}}", { name: option.name })}
          aria-pressed={!value.photo && value.color === option.hex}
          onClick={() => onPick({ photo: "", color: option.hex })}
          className={cn("size-6 rounded-full ring-offset-2", !value.photo && value.color === option.hex && "ring-2 ring-foreground")}
          style={{ backgroundColor: option.hex }}
        />
      ))}
    </div>
  );
  const emoji = (
    <div className="grid max-h-[min(260px,40vh)] grid-cols-7 gap-1 overflow-y-auto">
      {EMOJI.map((e) => (
        <button
          key={e}
          type="button"
          aria-label={e}
          aria-pressed={value.photo === e}
          onClick={() => onPick({ photo: e, color: value.color })}
          className={cn("flex size-8 items-center justify-center rounded-md text-lg hover:bg-muted", value.photo === e && "bg-muted")}
        >
          {e}
        </button>
      ))}
    </div>
  );
  if (segmented) {
    return (
      <div className="flex flex-col gap-3" data-slot="environment-icon-panel">
        <div className="grid grid-cols-2 rounded-lg bg-muted p-1 text-sm">
          {(["color", "emoji"] as const).map((p) => (
            <button key={p} type="button" aria-pressed={part === p} onClick={() => setPart(p)} className={cn("rounded-md py-1", part === p && "bg-background shadow-sm")}>
              {p === "color" ? t("color_text", "Cor") : "Emoji"}
            </button>
          ))}
        </div>
        {part === "color" ? colours : emoji}
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-3" data-slot="environment-icon-panel">
      <p className="text-xs font-semibold">
        {t("colors_text", "Cores")} <span className="font-normal text-muted-foreground">{t("choose_base_color", "Escolha uma cor base")}</span>
      </p>
      {colours}
      <p className="text-xs font-semibold">
        {t("icons_text", "Icones")} <span className="font-normal text-muted-foreground">{t("or_select_emoji", "Ou selecione um emoji")}</span>
      </p>
      {emoji}
      <p className="text-xs text-muted-foreground">
        {t("selected_text", "Selecionado: ")}
        {value.photo || t("color_text", "Cor")}
      </p>
    </div>
  );
}

interface PickerProps {
  value: IconChoice;
  onPick: (choice: IconChoice) => void;
  children: ReactNode;
  label?: string;
  disabled?: boolean;
  /** Keeps the popover open after a pick. */
  keepOpen?: boolean;
}

/** The colour-or-emoji popover behind a trigger. */
export function EnvironmentIconPicker({ value, onPick, children, label, disabled = false, keepOpen = false }: PickerProps) {
  const [open, setOpen] = useState(false);
  if (disabled) return <>{children}</>;
  return (
    <Popover open={open} onOpenChange={setOpen} modal>
      <PopoverTrigger asChild>
        <button type="button" aria-label={label} className="flex size-9 shrink-0 items-center justify-center rounded-md border hover:bg-muted">
          {children}
        </button>
      </PopoverTrigger>
      <PopoverContent className="max-h-[80vh] w-80 overflow-y-auto">
        <EnvironmentIconPanel
          segmented
          value={value}
          onPick={(choice) => {
            onPick(choice);
            if (!keepOpen) setOpen(false);
          }}
        />
      </PopoverContent>
    </Popover>
  );
}

/** An environment's badge; an interactive one changes the colour or emoji on the service. */
export function EnvironmentIcon({ environment, size = "default", interactive = true }: { environment: Environment; size?: string; interactive?: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const recorded: IconChoice = { photo: environment.photo ?? "", color: environment.color ?? null };
  // The local choice shows until the record itself changes.
  const [local, setLocal] = useState<{ from: IconChoice; choice: IconChoice } | null>(null);
  const shown = local && local.from.photo === recorded.photo && local.from.color === recorded.color ? local.choice : recorded;
  const badge = <IconBadge {...shown} name={environment.name} size={size} />;
  if (!interactive) return badge;
  const pick = (choice: IconChoice) => {
    setLocal({ from: recorded, choice });
    const byEmoji = Boolean(choice.photo);
    updateEnvironmentColorEmoji({ id: environment.id, color: byEmoji ? null : choice.color, photo: byEmoji ? choice.photo : null })
      .then(() => {
        void client.invalidateQueries({ queryKey: ["folders"] });
        toast.success(
          byEmoji
            ? t("environment_icon_updated_successfully", "Icone do ambiente atualizado com sucesso!")
            : t("environment_color_updated_successfully", "Cor do ambiente atualizado com sucesso!"),
        );
      })
      .catch(() => undefined);
  };
  return (
    <EnvironmentIconPicker value={shown} onPick={pick} label={t("choose_color_or_emoji", "Escolher cor ou emoji")}>
      {badge}
    </EnvironmentIconPicker>
  );
}
