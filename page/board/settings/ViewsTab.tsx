// Which views the environment offers as tabs beside its board.
import { useTranslation } from "react-i18next";
import { Switch } from "../../core/ui";
import { SETTINGS_VIEWS, useViewSettings } from "./view-settings";

export function ViewsTab({ environmentId }: { environmentId: number }) {
  const { t } = useTranslation();
  const views = useViewSettings(environmentId);
  return (
    <section className="flex flex-col gap-3">
      <div>
        <h3 className="text-sm font-semibold">{t("types_of_visualizations", { defaultValue: "Tipos de visualizações" })}</h3>
        <p className="text-sm text-gray-500">{t("views_description", { defaultValue: "Escolha quais visualizações ficam disponíveis nas abas do ambiente." })}</p>
      </div>
      <ul className="flex flex-col divide-y divide-gray-100 rounded-lg border border-gray-200">
        {SETTINGS_VIEWS.map((view) => {
          const label = t(view.key, { defaultValue: view.label });
          return (
            <li key={view.viewId} className="flex items-center justify-between px-3 py-2 text-sm">
              <label htmlFor={`settings-view-${view.viewId}`}>{label}</label>
              <Switch
                id={`settings-view-${view.viewId}`}
                aria-label={label}
                checked={views.isOn(view.viewId)}
                disabled={views.loading}
                onCheckedChange={(on) => void views.toggle(view.viewId, on)}
              />
            </li>
          );
        })}
      </ul>
    </section>
  );
}
