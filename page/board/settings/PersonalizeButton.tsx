// "Personalizar" in a view's toolbar: opens the environment settings dialog,
// from role "complete_access".
import { Settings2 } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { SettingsPipeline } from "./SettingsPipeline";

export function PersonalizeButton() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const [open, setOpen] = useState(false);
  if (!environment || !hasMinPermission("complete_access")) return null;
  return (
    <>
      <button
        type="button"
        onClick={() => setOpen(true)}
        className="flex h-8 items-center gap-1.5 rounded-lg border border-gray-200 px-2.5 text-sm text-gray-700 hover:bg-gray-50"
      >
        <Settings2 className="size-4" aria-hidden="true" />
        {t("personalize_button", { defaultValue: "Personalizar" })}
      </button>
      <SettingsPipeline environment={environment} open={open} onOpenChange={setOpen} />
    </>
  );
}
