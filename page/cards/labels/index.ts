export type { LabelPickerProps } from "./LabelPicker";
export { LabelPicker } from "./LabelPicker";
export type { IncludeTagsInlineProps } from "./IncludeTagsInline";
export { IncludeTagsInline } from "./IncludeTagsInline";
export type { LabelChipsProps } from "./LabelChips";
export { LabelChips } from "./LabelChips";
export { useCardLabels, useEnvironmentLabels, type UseCardLabelsOptions } from "./use-card-labels";
export { getLabels, createLabel, updateLabel, deleteLabel, labelsKey, environmentTagsKey, type LabelDraft } from "./labels-api";
export { writePlacements, labelTargets, type ListShape } from "./label-caches";
export {
  LABEL_PALETTE,
  chipsToShow,
  decideEnter,
  dedupePlacements,
  drawablePlacements,
  isDrawable,
  labelIdOf,
  parseLabels,
  placementOfLabel,
  placementsOf,
  randomPaletteColor,
  type LabelCard,
  type LabelCardActive,
} from "./label-records";
