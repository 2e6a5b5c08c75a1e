// The environment settings dialog ("Personalizar Ambiente") and the column
// controls it shares with the board's column headers.
export { SettingsPipeline, SETTINGS_TABS, type SettingsPipelineProps, type SettingsTab } from "./SettingsPipeline";
export { PersonalizeButton } from "./PersonalizeButton";
export { PipelineIconControl } from "./PipelineIconControl";
export { useDeleteColumnMutation, COLUMN_LEADS_TEXT } from "./delete-column";
