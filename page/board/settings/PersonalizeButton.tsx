// "Personalizar" in a view's toolbar: opens the environment settings dialog,
// from role "complete_access".
import { Settings2 } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { SettingsPipeline } from "./SettingsPipeline";

export function PersonalizeButton() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const [open, setOpen] = useState(false);
  if (!environment || !hasMinPermission("complete_access")) return null;
  const label = t("personalize_button", { defaultValue: "Personalizar" });
  return (
    <>
      {/* An icon with its name as tooltip: the toolbar shares its row with the view tabs. */}
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            onClick={() => setOpen(true)}
            aria-label={label}
            className="flex size-8 items-center justify-center rounded-lg border border-gray-200 text-gray-700 hover:bg-gray-50"
          >
            <Settings2 className="size-4" aria-hidden="true" />
          </button>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
      <SettingsPipeline environment={environment} open={open} onOpenChange={setOpen} />
    </>
  );
}
