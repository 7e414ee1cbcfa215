#pragma once
// Scenes: named builders registered with a build index. Loading replaces every object of the
// active scene, except those kept with DontDestroyOnLoad. Loads take effect at the end of the
// frame; asynchronous loads report progress and can hold activation back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crashlab {

class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<GameObject*> roots;
    bool isLoaded = true;
};

class AsyncOperation {
  public:
    float progress = 0;  // 0..0.9 while loading, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;  // when false, the load waits at 0.9
    bool failed = false;

  private:
    friend class Engine;
    std::string name;
    int buildIndex = -1;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    // The builder creates the scene's objects; it runs with the new scene already active.
    static void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
};

void DontDestroyOnLoad(GameObject* go);

}  // namespace crashlab
