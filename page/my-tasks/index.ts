export { DashboardSkeleton, DashboardCountersSkeleton } from "./skeletons";
