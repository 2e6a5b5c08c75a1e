import { useToggleButton, useToggleButtonState } from "@platejs/toggle/react";
import { ChevronRight } from "lucide-react";
import { PlateElement, type PlateElementProps } from "platejs/react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";

/** A collapsible line; the blocks it hides are hidden by the toggle plugin itself. */
export function ToggleElement(props: PlateElementProps) {
  const { t } = useTranslation();
  const state = useToggleButtonState(props.element.id as string);
  const { buttonProps, open } = useToggleButton(state);
  return (
    <PlateElement {...props} className="relative ps-6">
      <button
        type="button"
        contentEditable={false}
        data-slot="toggle-button"
        aria-expanded={open}
        aria-label={t("editor_toggle", "Alternar")}
        className="absolute start-0 top-0.5 flex size-5 items-center justify-center rounded hover:bg-accent"
        {...buttonProps}
      >
        <ChevronRight className={cn("size-4 transition-transform", open && "rotate-90")} />
      </button>
      {props.children}
    </PlateElement>
  );
}
